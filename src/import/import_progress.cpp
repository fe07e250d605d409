/*
 * Shows how far an import has come and lets the user stop it. The import calls the two hooks: one
 * turns byte counts into a percentage, the other lets waiting events run and returns the cancel
 * flag. That flag is never cleared, so a window serves a single run.
 */
#include "import/import_progress.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalle {
namespace {

// How often a run lets the window paint and take a click, in milliseconds.
constexpr int eventPauseMs = 50;

} // namespace

ImportProgress::ImportProgress(QWidget* parent)
    : QDialog(parent)
    , percentText_(new QLabel(QStringLiteral("0% Completed")))
    , bar_(new QProgressBar)
{
    setObjectName(QStringLiteral("ImportProgress"));
    setWindowTitle(QStringLiteral("Processing Records"));
    setWindowModality(Qt::ApplicationModal);
    percentText_->setObjectName(QStringLiteral("percent"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &ImportProgress::reject);

    auto* text = new QLabel(QStringLiteral("Importing"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(percentText_, 0, Qt::AlignCenter);
    layout->addWidget(text, 0, Qt::AlignCenter);
    layout->addLayout(buttons);
    setMinimumWidth(300);
    sinceEvents_.start();
}

// Both functions hold this window's address, so it must outlive the import that uses them.
ImportHooks ImportProgress::hooks()
{
    return {[this](qint64 done, qint64 total) { showBytes(done, total); },
            [this] { return cancelRequested(); }};
}

// Only sets the flag and does not call QDialog::reject, so Cancel by itself leaves the window up
// while the import winds down.
void ImportProgress::reject()
{
    cancelled_ = true;
}

void ImportProgress::showBytes(qint64 done, qint64 total)
{
    // 50 of 200 bytes gives 25, and a count past the total stays at 100. A total of zero gives 0
    // instead of a division by zero.
    const int percent = total > 0 ? static_cast<int>(qMin<qint64>(100, done * 100 / total)) : 0;
    // percent_ starts at -1, so the first call writes the label even for 0.
    if (percent == percent_)
        return;
    percent_ = percent;
    bar_->setValue(percent);
    percentText_->setText(QStringLiteral("%1% Completed").arg(percent));
}

bool ImportProgress::cancelRequested()
{
    if (sinceEvents_.elapsed() >= eventPauseMs) {
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
    return cancelled_;
}

} // namespace corvalle

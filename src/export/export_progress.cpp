/*
 * Turns a running count of records into a percentage bar while its caller stays busy in a loop.
 * The loop calls advance() after each step; a press of Cancel only sets a flag, which the next
 * return value hands back, so the loop itself decides how to stop.
 */
#include "export/export_progress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/dialog_units.h"

namespace corvalle {

ExportProgressWindow::ExportProgressWindow(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Processing Records"));
    setWindowModality(Qt::ApplicationModal);
    percent_ = new QLabel(QStringLiteral("0% Completed"));
    percent_->setAlignment(Qt::AlignCenter);
    bar_ = new QProgressBar;
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(percent_);
    layout->addWidget(new QLabel(QStringLiteral("Exporting")), 0, Qt::AlignCenter);
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    keepTitleWhole(this);
}

bool ExportProgressWindow::advance(qint64 done, qint64 total)
{
    // Rounded down: 199 of 200 shows 99. A total of 0 shows 0, and a count beyond the total stays
    // at 100.
    const int percent = total > 0 ? static_cast<int>(qMin<qint64>(100, done * 100 / total)) : 0;
    // shown_ starts at -1, so the first call always sets the widgets.
    if (percent != shown_) {
        shown_ = percent;
        bar_->setValue(percent);
        percent_->setText(QStringLiteral("%1% Completed").arg(percent));
    }
    // Let Cancel be pressed without letting every row wait for the event loop.
    if (done % 64 == 0 || done == total)
        QApplication::processEvents();
    return !cancelled_;
}

} // namespace corvalle

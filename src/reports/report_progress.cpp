#include "reports/report_progress.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "reports/report_run.h"

namespace corvalle {

ReportProgress::ReportProgress(ReportRun& run, QWidget* parent)
    : QDialog(parent)
    , run_(run)
    , bar_(new QProgressBar)
    , userText_(new QLabel)
    , percent_(new QLabel(QStringLiteral("0%")))
    , timer_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Report Progress..."));
    setModal(true);
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    percent_->setAlignment(Qt::AlignCenter);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(userText_);
    layout->addWidget(percent_);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(timer_, &QTimer::timeout, this, &ReportProgress::tick);
    timer_->start(0);
}

bool ReportProgress::run(ReportRun& run, QWidget* parent)
{
    ReportProgress window(run, parent);
    return window.exec() == QDialog::Accepted;
}

void ReportProgress::tick()
{
    // Work in slices short enough that the window keeps painting and Cancel answers at once.
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < 40 && run_.step(64)) {
    }
    bar_->setValue(run_.percent());
    percent_->setText(QString::number(run_.percent()) + QLatin1Char('%'));
    if (run_.atEnd()) {
        timer_->stop();
        accept();
    }
}

} // namespace corvalle

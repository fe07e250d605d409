/*
 * Drives a ReportRun from a zero-interval timer, so that reading and laying out share the event
 * loop with the rest of the program. Each tick advances the run, refreshes the bar and counter,
 * and accepts the dialog at the end of the records; Cancel goes through reject(). Either way the
 * finished signal calls `done` with the run, which the window still owns.
 */
#include "reports/report_progress.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "reports/report_run.h"
#include "widgets/dialog_units.h"
#include "widgets/window_position.h"

namespace corvalle {

ReportProgress::ReportProgress(std::unique_ptr<ReportRun> run, ProgressStyle style, QWidget* parent)
    : QDialog(parent)
    , run_(std::move(run))
    , style_(std::move(style))
    , bar_(new QProgressBar)
    , counter_(new QLabel)
    , timer_(new QTimer(this))
{
    setWindowTitle(style_.title);
    if (!style_.procedure.isEmpty())
        new WindowPositionKeeper(this, style_.procedure);
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    counter_->setAlignment(Qt::AlignCenter);
    auto* userText = new QLabel(style_.userText);
    userText->setAlignment(Qt::AlignCenter);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(counter_);
    layout->addWidget(userText);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &ReportProgress::reject);
    connect(timer_, &QTimer::timeout, this, &ReportProgress::tick);
    showCounter();
    keepTitleWhole(this);
    // With an interval of 0 the timer fires whenever the event loop has no other events waiting,
    // so nothing is read before control returns to the loop.
    timer_->start(0);
}

// Defined here, where ReportRun is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ReportProgress::~ReportProgress() = default;

ReportProgress* ReportProgress::start(std::unique_ptr<ReportRun> run, QWidget* parent,
                                      ProgressStyle style, Done done)
{
    auto* window =
        new ReportProgress(std::move(run), std::move(style), parent ? parent->window() : nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::finished, window, [window, done = std::move(done)](int result) {
        // The run is destroyed with the window, so `done` must take what it needs and not keep the
        // reference.
        done(*window->run_, result == QDialog::Accepted, window->parentWidget());
    });
    window->show();
    return window;
}

void ReportProgress::showCounter()
{
    bar_->setValue(run_->percent());
    if (style_.recordsText.isEmpty())
        counter_->setText(QString::number(run_->percent()) + QLatin1Char('%'));
    else if (run_->recordsRead() == 0)
        counter_->setText(style_.firstCounterText);
    else
        counter_->setText(QString::number(run_->recordsRead()) + QStringLiteral("  ") +
                          style_.recordsText);
}

void ReportProgress::tick()
{
    if (style_.recordsPerTick > 0) {
        run_->step(style_.recordsPerTick);
    } else {
        // Work in slices short enough that the window keeps painting and Cancel answers at
        // once.
        QElapsedTimer slice;
        slice.start();
        // The clock is read between batches of 64 records, so a slow batch can run past the 40 ms.
        // step() returning false ends the slice early.
        while (slice.elapsed() < 40 && run_->step(64)) {
        }
    }
    showCounter();
    if (run_->atEnd()) {
        // Stopped before accept(), which calls `done` directly: if that opens a dialog with its
        // own event loop, the timer would tick again.
        timer_->stop();
        accept();
    }
}

void ReportProgress::reject()
{
    // The questions are asked with the reading held.
    timer_->stop();
    if (!style_.confirmCancel || style_.confirmCancel()) {
        QDialog::reject();
        return;
    }
    // Cancel was declined, so the reading goes on from where it was held.
    timer_->start(0);
}

} // namespace corvalle

#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// The progress window of a report: the report is read and laid out a few records at a time
// behind a bar, a counter line, a user text line and Cancel. Accepted when the records are at
// their end, rejected when cancelled.
namespace corvalle {

class ReportRun;

struct ProgressStyle {
    QString title = QStringLiteral("Report Progress...");
    QString procedure; // whose placement the window keeps; none when empty
    // The counter line: the percentage read when `recordsText` is empty; otherwise
    // `firstCounterText` until the first record, then the count, two blanks and `recordsText`.
    QString firstCounterText;
    QString recordsText;
    QString userText;
    int recordsPerTick = 0; // 0: as many as a short slice of time allows
    // Asked on Cancel (the button or Esc): true ends the run; null ends it at once.
    std::function<bool()> confirmCancel;
};

class ReportProgress : public QDialog {
    Q_OBJECT
public:
    ReportProgress(ReportRun& run, ProgressStyle style = {}, QWidget* parent = nullptr);

    // Runs the report to its end behind the window; false when it was cancelled.
    static bool run(ReportRun& run, QWidget* parent, ProgressStyle style = {});

    QProgressBar* bar() const { return bar_; }
    QLabel* counterText() const { return counter_; }

    void reject() override;

private:
    void tick();
    void showCounter();

    ReportRun& run_;
    ProgressStyle style_;
    QProgressBar* bar_;
    QLabel* counter_;
    QTimer* timer_;
};

} // namespace corvalle

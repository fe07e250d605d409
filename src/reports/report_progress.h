#pragma once

#include <functional>
#include <memory>

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// The progress window of a report: the report is read and laid out a few records at a time
// behind a bar, a counter line, a user text line and Cancel. Accepted when the records are at
// their end, rejected when cancelled. It holds nothing else up: the frame's menus and the
// other windows, other reports among them, go on working while it reads.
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
    // What follows the reading, once the window has closed: `completed` is false when it was
    // cancelled; `owner` is the window's parent, for the windows that come next.
    using Done = std::function<void(ReportRun& run, bool completed, QWidget* owner)>;

    ReportProgress(std::unique_ptr<ReportRun> run, ProgressStyle style = {},
                   QWidget* parent = nullptr);
    ~ReportProgress() override;

    // Opens the window over the program's frame (the window that holds `parent`) and returns
    // at once; `done` runs when the reading has ended. The window deletes itself after that.
    static ReportProgress* start(std::unique_ptr<ReportRun> run, QWidget* parent,
                                 ProgressStyle style, Done done);

    ReportRun& run() const { return *run_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* counterText() const { return counter_; }

    void reject() override;

private:
    void tick();
    void showCounter();

    std::unique_ptr<ReportRun> run_;
    ProgressStyle style_;
    QProgressBar* bar_;
    QLabel* counter_;
    QTimer* timer_;
};

} // namespace corvalle

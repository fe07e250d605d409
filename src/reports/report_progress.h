#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

// The progress window of a fixed report: the report is read and laid out a few records at a
// time behind a bar, a percentage and Cancel. Accepted when the records are at their end,
// rejected on Cancel.
namespace corvalle {

class ReportRun;

class ReportProgress : public QDialog {
    Q_OBJECT
public:
    ReportProgress(ReportRun& run, QWidget* parent = nullptr);

    // Runs the report to its end behind the window; false when the user cancelled.
    static bool run(ReportRun& run, QWidget* parent);

    QProgressBar* bar() const { return bar_; }
    QLabel* percentText() const { return percent_; }

private:
    void tick();

    ReportRun& run_;
    QProgressBar* bar_;
    QLabel* userText_;
    QLabel* percent_;
    QTimer* timer_;
};

} // namespace corvalle

#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// "Processing Records": the progress of an export run, with Cancel.
namespace corvalle {

class ExportProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ExportProgressWindow(QWidget* parent = nullptr);

    // Shows the count so far and lets the window's events run; false once Cancel was pressed.
    bool advance(qint64 done, qint64 total);

private:
    QLabel* percent_;
    QProgressBar* bar_;
    int shown_ = -1;
    bool cancelled_ = false;
};

} // namespace corvalle

#pragma once

#include <memory>

#include <QWidget>

#include "linkcheck/http_session.h"
#include "linkcheck/validate_run.h"

class QLabel;
class QProgressBar;

// "Validate All Links": the progress window of a run that tests the chosen locations one
// after the other in Link Test windows and saves their marks.
namespace corvalle {

class ValidateAllLinks : public QWidget {
    Q_OBJECT

public:
    // Tests with `session`, one Link Test step every `paceMs`; the run starts once the window
    // is shown, with the session's ValidateChoice.
    explicit ValidateAllLinks(std::unique_ptr<HttpSession> session, int paceMs = 1000,
                              QWidget* parent = nullptr);

    // The frame's command: asks, lets the user choose the type, and gives the progress
    // window, or null when the user declined.
    static QWidget* start();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void testNext();
    void showProgress();
    void end();
    void windUp(); // tells the lists and the frame how the run ended

    std::unique_ptr<HttpSession> session_;
    int paceMs_;
    ValidateRun run_;
    QLabel* percent_;
    QProgressBar* bar_;
    bool started_ = false;
    bool cancelled_ = false;
    bool complete_ = false; // the last location was reached
    bool ended_ = false;
};

} // namespace corvalle

#pragma once

#include <QDialog>
#include <QTimer>

#include "linkcheck/link_test.h"

class QListWidget;
class QProgressBar;

// The Link Test window: runs the steps of a link test, one per tick of its timer, showing
// the tested address, the progress and the log, and closes when the test ends, leaving its
// outcome in the frame's status bar. Cancel (or closing the window) ends it at once with
// Cancelled.
namespace corvalle {

class TestLink : public QDialog {
    Q_OBJECT

public:
    TestLink(HttpSession& session, LocationRecord& record, const QString& address,
             int paceMs = 1000, QWidget* parent = nullptr);

    LinkTestResult testResult() const { return test_.result(); }

    // Tests record.location modally; the record receives what the test finds, and `fetched`,
    // when given, what the fetch brought.
    static LinkTestResult run(QWidget* parent, HttpSession& session, LocationRecord& record,
                              int paceMs = 1000, HttpFetch* fetched = nullptr);
    // The same over the program's HTTP session.
    static LinkTestResult run(QWidget* parent, LocationRecord& record, int paceMs = 1000);

    void reject() override;

private:
    void tick();
    void finish();

    LinkTest test_;
    QTimer timer_;
    QProgressBar* progress_;
    QListWidget* log_;
};

} // namespace corvalle

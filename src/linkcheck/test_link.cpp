/*
 * Drives a LinkTest from a timer and shows its log and progress in a modal window. Each tick runs
 * one step unless a fetch is under way; the window closes through finish() when the test ends,
 * either in a tick or when the fetch arrives, and through reject() when the user cancels. run()
 * wraps this and hands back the test's own result.
 */
#include "linkcheck/test_link.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "linkcheck/curl_http_session.h"
#include "linkcheck/link_test_verdict.h"
#include "widgets/frame_status.h"
#include "widgets/wait_cursor.h"

namespace corvalle {

TestLink::TestLink(HttpSession& session, LocationRecord& record, const QString& address, int paceMs,
                   QWidget* parent)
    : QDialog(parent)
    , test_(session, record, address)
    , progress_(new QProgressBar)
    , log_(new QListWidget)
{
    setWindowTitle(QStringLiteral("Link Test"));

    auto* group = new QGroupBox(QStringLiteral("Status"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* tested = new QLabel(test_.address());
    tested->setTextFormat(Qt::PlainText);
    tested->setMinimumWidth(360);
    groupLayout->addWidget(tested);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    groupLayout->addWidget(progress_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &TestLink::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(log_, 1);
    layout->addWidget(buttons);

    connect(&test_, &LinkTest::logged, log_, [this](const QString& line) { log_->addItem(line); });
    // A fetch that stops the test ends the tick that started it.
    connect(&test_, &LinkTest::fetchDone, this, [this] {
        if (test_.finished())
            finish();
    });
    connect(&timer_, &QTimer::timeout, this, &TestLink::tick);
    // The first tick needs a running event loop, which run() supplies with exec().
    timer_.start(paceMs);
}

void TestLink::tick()
{
    // While the fetch is under way the ticks only let the window paint.
    if (test_.waiting())
        return;
    if (!test_.finished()) {
        const WaitCursor busy;
        // Shows the step about to run: 10 before the first, when counter() is 0, and 100 before
        // the tenth.
        progress_->setValue((test_.counter() + 1) * 10);
        test_.step();
    }
    if (test_.finished())
        finish();
}

void TestLink::finish()
{
    // Stopped first, so that no further tick finds the test finished and comes here again.
    timer_.stop();
    showFrameStatus(this, linkTestVerdict(test_));
    accept();
}

// Escape and the window's close button arrive here too, as QDialog sends both to reject().
// Cancelling the test makes testResult() give LinkCancelled.
void TestLink::reject()
{
    timer_.stop();
    test_.cancel();
    QDialog::reject();
}

LinkTestResult TestLink::run(QWidget* parent, HttpSession& session, LocationRecord& record,
                             int paceMs, HttpFetch* fetched)
{
    TestLink window(session, record, record.location.str(), paceMs, parent);
    window.exec();
    // A test cancelled before its answer came gives an HttpFetch with its default values.
    if (fetched)
        *fetched = window.test_.fetched();
    return window.testResult();
}

LinkTestResult TestLink::run(QWidget* parent, LocationRecord& record, int paceMs)
{
    CurlHttpSession session;
    return run(parent, session, record, paceMs);
}

} // namespace corvalle

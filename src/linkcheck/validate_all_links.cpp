/*
 * Runs a batch of link tests behind a progress window, one location per call of testNext(), which
 * queues itself again through a zero timer. ValidateRun supplies the locations and stores the
 * results, and TestLink tests each selected one in a modal window. The run stops when the
 * locations run out, a result is not stored, or Cancel has set its flag; end() then reports,
 * offers the failures and closes. The flags started_ and ended_ keep the start and the wind-up
 * from happening twice.
 */
#include "linkcheck/validate_all_links.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "data/browse_registry.h"
#include "data/prompter.h"
#include "data/store.h"
#include "linkcheck/curl_http_session.h"
#include "linkcheck/failed_links.h"
#include "linkcheck/test_link.h"
#include "linkcheck/validate_links_type.h"
#include "widgets/frame_status.h"
#include "widgets/single_instance.h"

namespace corvalle {

// run_ takes the session's ValidateChoice here, so the type dialog must have stored its values
// before this object is built, as start() sees to.
ValidateAllLinks::ValidateAllLinks(std::unique_ptr<HttpSession> session, int paceMs,
                                   QWidget* parent)
    : QWidget(parent)
    , session_(std::move(session))
    , paceMs_(paceMs)
    , run_(DataStore::current().locations, ValidateChoice::session())
    , percent_(new QLabel(QStringLiteral("0% Completed")))
    , bar_(new QProgressBar)
{
    setObjectName(QStringLiteral("ValidateAllLinks"));
    setWindowTitle(QStringLiteral("Processing Records"));

    auto* text = new QLabel(QStringLiteral("Testing All Links"));
    percent_->setObjectName(QStringLiteral("percent"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Only leaves a mark; testNext() acts on it at its next turn.
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* line : {text, percent_})
        line->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addWidget(percent_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    setMinimumWidth(300);
}

QWidget* ValidateAllLinks::start()
{
    if (!Prompter::current().confirm(
            QStringLiteral("This process will test all HTTP links in your database, and mark "
                           "those that are no longer valid.  This may take a long time.  Do you "
                           "wish to proceed?"),
            QStringLiteral("Test Links"), No))
        return nullptr;
    if (!ValidateLinksType::run(QApplication::activeWindow()))
        return nullptr;
    // The window is handed over without a parent and not yet shown; showing it is what starts the
    // run.
    return new ValidateAllLinks(std::make_unique<CurlHttpSession>());
}

void ValidateAllLinks::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once, for instance after being hidden, and the run must not
    // start again.
    if (started_)
        return;
    started_ = true;
    placeAtTopLeft(this);
    // The zero timer lets showEvent() return before the first modal test opens.
    QTimer::singleShot(0, this, &ValidateAllLinks::testNext);
}

void ValidateAllLinks::testNext()
{
    // One location a turn of the event loop, so that Cancel is seen between two tests.
    if (cancelled_) {
        end();
        return;
    }
    if (!run_.next()) {
        // Set only on this way out; after Cancel or a failed store the verdict is given an
        // incomplete run.
        complete_ = true;
        end();
        return;
    }
    showProgress();
    // A location that is not selected opens no test window but still takes its own turn, so Cancel
    // works while many are being passed over.
    if (run_.currentSelected()) {
        HttpFetch fetched;
        const LinkTestResult result =
            TestLink::run(this, *session_, run_.current(), paceMs_, &fetched);
        if (!run_.store(result, fetched)) {
            end();
            return;
        }
    }
    QTimer::singleShot(0, this, &ValidateAllLinks::testNext);
}

void ValidateAllLinks::showProgress()
{
    setWindowTitle(QStringLiteral("Testing Link %1 of %2").arg(run_.count()).arg(run_.total()));
    // Whole percents, rounded down: 3 of 8 gives 300 / 8 = 37. The cap keeps the bar at 100 should
    // the count pass the total, and a total of 0 gives 100 instead of a division by zero.
    const int percent = run_.total() > 0
                            ? static_cast<int>(qMin<qint64>(100, run_.count() * 100 / run_.total()))
                            : 100;
    bar_->setValue(percent);
    percent_->setText(QStringLiteral("%1% Completed").arg(percent));
}

void ValidateAllLinks::end()
{
    if (ended_)
        return;
    // Before close(), because it sets ended_ and closeEvent() then does not wind up again. The
    // list of failures is modal to this window, so closing waits until the user has left it.
    windUp();
    if (run_.opened())
        FailedLinks::offer(run_.failures(), this);
    close();
}

void ValidateAllLinks::closeEvent(QCloseEvent* event)
{
    // Closing the window is a Cancel: the lists still learn what was saved.
    if (!ended_)
        windUp();
    QWidget::closeEvent(event);
}

void ValidateAllLinks::windUp()
{
    // Both callers check this flag first, so the lists are notified and the verdict shown once.
    ended_ = true;
    RefreshThreads::current().notifyAll();
    // A table that did not open has had its message already.
    if (run_.opened())
        showFrameStatus(this, validateRunVerdict(run_.tally(), complete_));
}

} // namespace corvalle

/*
 * Tests the run over all stored links, from the question and the type window to the marks saved in
 * each record. ScriptedSession stands in for the network: each link test takes the next Script,
 * which decides whether the session opens, whether an answer comes and what it says. runToEnd
 * opens ValidateAllLinks in the main frame and waits until it hides, while whenModal must be
 * called beforehand to work the modal windows that block the test. The tests then read the records
 * back from the store and check the prompts, the notices counted by the program's list and the
 * status bar. Each test starts with a fresh store, frame and session choice.
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "data/browse_registry.h"
#include "data/events.h"
#include "data/prompter.h"
#include "data/store.h"
#include "linkcheck/pick_date.h"
#include "linkcheck/validate_all_links.h"
#include "linkcheck/validate_links_type.h"
#include "linkcheck/validate_selection.h"
#include "shell/frame.h"
#include "support/click_button.h"
#include "support/open_frame.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// What the session answers for one link test, in the order the tests run.
struct Script {
    bool opens = true;            // false: no session, the test is Unknown
    bool answers = true;          // false: the fetch never arrives
    HttpFetch answer;             // its final address is the tested one
    std::function<void()> before; // runs as the test opens its session
};

// The final address is left out, as fetch fills it in with the address asked for.
Script passing()
{
    Script s;
    s.answer.opened = true;
    s.answer.bodyRead = true;
    s.answer.statusLine = QStringLiteral("HTTP/1.1 200 OK");
    s.answer.firstBlock = "<p>Hello</p>";
    return s;
}

// The defaults already describe a failure: the session opens and an answer arrives, but an empty
// one, which the list of failures reports as "no response".
Script failing()
{
    return Script{};
}

// No fetch follows a session that doesn't open, so the address never appears in fetched.
Script unknown()
{
    Script s;
    s.opens = false;
    return s;
}

// Owned by the window under test; what it was asked to fetch outlives it in `fetched`.
class ScriptedSession : public HttpSession {
public:
    ScriptedSession(QList<Script> scripts, QStringList& fetched)
        : scripts(std::move(scripts))
        , fetched(fetched)
    {
    }

    QList<Script> scripts;
    QStringList& fetched;

    bool openSession(const QString&) override
    {
        // A script is used up when the session opens, not at the fetch, so an Unknown test takes
        // its turn as well. When the list runs out, further tests get the default script and fail.
        current_ = scripts.isEmpty() ? Script{} : scripts.takeFirst();
        if (current_.before)
            current_.before();
        return current_.opens;
    }
    void fetch(const QString& address, std::function<void(const HttpFetch&)> done) override
    {
        // Noted before the check below, so a fetch that is never answered counts too. The cancel
        // test waits for exactly that.
        fetched << address;
        if (!current_.answers)
            return;
        HttpFetch answer = current_.answer;
        answer.finalAddress = address;
        // The answer comes from the event loop, after fetch has returned, as a real one would.
        // With receiver_ as context, Qt drops the call if the session is destroyed first.
        QTimer::singleShot(0, &receiver_, [done, answer] { done(answer); });
    }
    void cancel() override {}

private:
    // Carries the script from openSession to the fetch that follows it.
    Script current_;
    QObject receiver_;
};

} // namespace

class TestValidateAllLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    std::unique_ptr<OpenFrame> program; // the runs' windows open in its frame, as from its menu

    // Acts on the topmost modal window once `ready` holds, as a user would once it shows.
    void whenModal(
        std::function<void(QWidget*)> act, std::function<bool()> ready = [] { return true; })
    {
        // As a child of pollers, a timer whose window never appears is deleted along with it and
        // can't act in a later test.
        auto* poll = new QTimer(program->pollers.get());
        // The functions are captured by value, because whenModal returns long before the timer
        // fires.
        connect(poll, &QTimer::timeout, [poll, act, ready] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !ready())
                return;
            poll->deleteLater();
            // Stops at once, while the deletion waits for the event loop. Act comes last, since it
            // may close the window or open another, and no further timeout may act on that.
            poll->stop();
            act(modal);
        });
        poll->start(5);
    }

    RecordId add(const QString& address, const QString& category, int validated = 0)
    {
        LocationRecord r;
        r.location = address;
        r.category = category;
        r.validated = static_cast<quint8>(validated);
        // A record that counts as tested gets a day unlike today's, so a test can tell whether the
        // run touched it. Untested ones have 0, which the cancel and failed save tests look for.
        r.lastValidated = validated ? 80000 : 0;
        // An old status that a finished test has to replace.
        r.custom2 = QStringLiteral("HTTP/1.1 500 Earlier");
        return world->addLocation(r).id;
    }
    // Reads from the store at the moment of the call, so a test sees what was saved and not the
    // record it added.
    LocationRecord stored(RecordId id)
    {
        LocationRecord r;
        world->store.locations.getById(id, r);
        return r;
    }

    QStringList fetched; // by the session of the last run

    QString frameStatus() const { return program->frame->statusBar()->currentMessage(); }

    // Runs the progress window to its end, the Link Tests unpaced and answered by `scripts`.
    QString runToEnd(QList<Script> scripts)
    {
        auto* window =
            new ValidateAllLinks{std::make_unique<ScriptedSession>(std::move(scripts), fetched), 0};
        program->frame->mdiArea()->addSubWindow(window)->show();
        // On a time-out the macro returns without a value, which a function returning QString
        // doesn't allow, so it stands in a lambda of its own. The failure is still recorded, and
        // the title is returned all the same.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000); }();
        return window->windowTitle();
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<StoreFixture>();
        world->addCategory(QStringLiteral("News"));
        world->addCategory(QStringLiteral("Tools"));
        // The choice lives as long as the program, so one test's date and type would otherwise be
        // offered in the next.
        ValidateChoice::session() = {};
        fetched.clear();
        program = std::make_unique<OpenFrame>();
    }
    void cleanup()
    {
        // The frame and the pollers go before the store, the reverse of init.
        program.reset();
        world.reset();
    }

    void typeWindowKeepsTheChoiceForTheSession()
    {
        // Any fixed day would do for typing, but the calendar step below counts on it: 12 days
        // before 14 March is 2 March, in the same month.
        const DayNumber day = dayOfDate(QDate(2026, 3, 14));
        {
            ValidateLinksType window;
            QCOMPARE(window.windowTitle(), QStringLiteral("Test Links"));
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            auto* date = window.findChild<QLineEdit*>(QStringLiteral("date"));
            QVERIFY(window.findChild<QRadioButton*>()->isChecked()); // "All"
            QVERIFY(!date->isEnabled());
            clickButton(&window, QStringLiteral("By Last Test Date"));
            QVERIFY(date->isEnabled());
            QVERIFY(window.findChild<QPushButton*>(QStringLiteral("pickDate"))->isEnabled());
            // Choosing the date type also moves the focus to the field, so the user can type at
            // once.
            QCOMPARE(window.focusWidget(), date);
            QTest::keyClicks(date, formatShortDate(day));
            clickButton(&window, QStringLiteral("&OK"));
        }
        QCOMPARE(ValidateChoice::session().testType, QStringLiteral("By Last Test Date"));
        QCOMPARE(ValidateChoice::session().lastTestedBy, day);

        {
            // Offered again; the calendar starts at the date and gives the day picked.
            ValidateLinksType window;
            window.show();
            auto* date = window.findChild<QLineEdit*>(QStringLiteral("date"));
            QCOMPARE(date->text(), formatShortDate(day));
            QVERIFY(date->isEnabled());
            // Works out which button of the grid holds a given day of March 2026, as the buttons
            // are named by cell and not by day.
            const CalendarPage march(2026, 3);
            // Set up before the "..." button is clicked, because that click doesn't return until
            // the calendar has closed. Clicking a day is enough to close it.
            whenModal([&](QWidget* calendar) {
                QCOMPARE(calendar->windowTitle(), QStringLiteral("Select Date"));
                QTest::mouseClick(
                    calendar->findChild<QPushButton*>(QStringLiteral("day%1").arg(march.cellOf(2))),
                    Qt::LeftButton);
            });
            clickButton(&window, QStringLiteral("..."));
            QCOMPARE(date->text(), formatShortDate(day - 12));
            // Switching to a type without a date disables the field but doesn't clear it.
            clickButton(&window, QStringLiteral("All Untested"));
            QVERIFY(!date->isEnabled());
            clickButton(&window, QStringLiteral("Cancel"));
        }
        QCOMPARE(ValidateChoice::session().testType, QStringLiteral("Cancel"));
        // Cancel replaces the type, yet the date picked before it is still kept: 14 March less 12
        // days.
        QCOMPARE(ValidateChoice::session().lastTestedBy, day - 12);
    }

    void startAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(No);
        QTest::newRow("Yes, then Cancel in the type window") << int(Yes);
    }
    void startAsksFirst()
    {
        QFETCH(int, answer);
        // Queued before start, which asks its question at once and takes this as the reply.
        world->prompter.answers.enqueue(static_cast<PromptButton>(answer));
        bool typeWindowShown = false;
        // Set up for both rows. After No there is no window to act on, so the timer waits until
        // cleanup removes it.
        whenModal([&](QWidget* window) {
            typeWindowShown = true;
            clickButton(window, QStringLiteral("Cancel"));
        });
        // Either way no run begins: null comes back, and the list of locations gets no notice.
        QCOMPARE(ValidateAllLinks::start(), nullptr);
        QCOMPARE(world->prompter.shown.size(), 1);
        const Prompt& question = world->prompter.shown[0];
        QCOMPARE(question.caption, QStringLiteral("Test Links"));
        QVERIFY(question.text.startsWith(
            QStringLiteral("This process will test all HTTP links in your database, and mark")));
        QCOMPARE(question.icon, PromptIcon::Question);
        QCOMPARE(question.defaultButton, No);
        QCOMPARE(typeWindowShown, answer == Yes);
        QCOMPARE(program->list.notices, 0);
    }

    void testsTheHttpLocationsAndSavesTheirMarks()
    {
        // Category, then address: b, CAPS, secure (News), then a, c (Tools).
        const RecordId b = add(QStringLiteral("http://b.example/"), QStringLiteral("News"));
        // The capitals check two things: the scheme is recognised in any case, and the address
        // sorts between b and secure as if it were in lower case.
        const RecordId caps = add(QStringLiteral("HTTP://CAPS.EXAMPLE/"), QStringLiteral("News"));
        const RecordId secure =
            add(QStringLiteral("https://secure.example/"), QStringLiteral("News"));
        // Already marked as passed on day 80000, so an Unknown result that wrote anything would
        // show.
        const RecordId a = add(QStringLiteral("http://a.example/"), QStringLiteral("Tools"), 1);
        const RecordId c = add(QStringLiteral("http://c.example/"), QStringLiteral("Tools"));
        // At the end the user asks for the list of the failures and reads it.
        world->prompter.answers << Yes;
        QStringList failures;
        // The link tests are modal too, so the condition below waits for the failures window by
        // its object name. Without it, the first link test would be taken for the list.
        whenModal(
            [&failures](QWidget* list) {
                auto* rows = list->findChild<QTreeWidget*>(QStringLiteral("failures"));
                // If the tree isn't found, failures stays empty and the comparison after the run
                // reports it.
                for (int i = 0; rows && i < rows->topLevelItemCount(); ++i)
                    failures << rows->topLevelItem(i)->text(0) + " | " +
                                    rows->topLevelItem(i)->text(1);
                // The run can't finish while the list is open, so it has to be closed here.
                clickButton(list, QStringLiteral("&Close"));
            },
            [] {
                return QApplication::activeModalWidget()->objectName() ==
                       QLatin1String("FailedLinks");
            });
        Script missing = passing();
        // The fetch itself succeeds, but the status makes the link fail and becomes the reason
        // shown in the list.
        missing.answer.statusLine = QStringLiteral("HTTP/1.1 404 Not Found");
        missing.answer.firstBlock = "<h1>404</h1>";
        // The scripts follow the order of testing: b and CAPS pass, secure gets no response, a is
        // Unknown and c is not found.
        QCOMPARE(runToEnd({passing(), passing(), failing(), unknown(), missing}),
                 QStringLiteral("Testing Link 5 of 5"));
        QCOMPARE(failures, QStringList({"https://secure.example/ | no response",
                                        "http://c.example/ | HTTP/1.1 404 Not Found"}));
        // Four addresses for five links, because the session for a never opened.
        QCOMPARE(fetched, QStringList({"http://b.example/", "HTTP://CAPS.EXAMPLE/",
                                       "https://secure.example/", "http://c.example/"}));
        QCOMPARE(stored(b).validated, quint8(ValidationPassed));
        QCOMPARE(stored(b).lastValidated, today());
        QCOMPARE(stored(b).custom2.str(), QStringLiteral("HTTP/1.1 200 OK"));
        // Made from the "<p>Hello</p>" of the scripted answer, with its tags removed.
        QCOMPARE(stored(b).siteInfo.str(), QStringLiteral("HTML: Hello"));
        QCOMPARE(stored(caps).validated, quint8(ValidationPassed));
        QCOMPARE(stored(secure).validated, quint8(ValidationFailed));
        QCOMPARE(stored(secure).lastValidated, today());
        QCOMPARE(stored(a).validated, quint8(ValidationPassed)); // Unknown: as it was
        QCOMPARE(stored(a).lastValidated, 80000);
        QCOMPARE(stored(c).validated, quint8(ValidationFailed));
        QCOMPARE(stored(c).lastValidated, today());
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].text,
                 QStringLiteral("2 link(s) failed the test. Would you like to see the list with "
                                "the reasons?"));
        // The notice may arrive only after the window has hidden, hence the wait. There is one for
        // the whole run, not one for each saved record.
        QTRY_COMPARE(program->list.notices, 1);
        QCOMPARE(frameStatus(), QStringLiteral("Validated 5 links: 2 passed, 2 failed, 1 unknown"));
    }

    void aLocationOutsideTheCategoriesIsStillMarked()
    {
        // Only News and Tools exist in the store. This record takes the first script, so it is
        // tested before the one in News.
        const RecordId orphan = add(QStringLiteral("http://a.example/"), QStringLiteral("Gone"));
        const RecordId next = add(QStringLiteral("http://b.example/"), QStringLiteral("News"));
        world->prompter.answers << No; // the list of the failures is not wanted
        runToEnd({failing(), passing()});
        QCOMPARE(stored(orphan).validated, quint8(ValidationFailed));
        QCOMPARE(stored(orphan).lastValidated, today());
        QCOMPARE(stored(next).validated, quint8(ValidationPassed));
        // The only prompt is the question about the failures; no error came up while saving.
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("Test Links"));
    }

    void anEmptyTableEndsAtOnce()
    {
        // The title never changes to "Testing Link", as there is nothing to count.
        QCOMPARE(runToEnd({}), QStringLiteral("Processing Records"));
        QVERIFY(world->prompter.shown.isEmpty());
        QTRY_COMPARE(program->list.notices, 1);
        // The unknown count is named only when it isn't zero, unlike passed and failed.
        QCOMPARE(frameStatus(), QStringLiteral("Validated 0 links: 0 passed, 0 failed"));
    }

    void cancelInALinkTestEndsTheRun()
    {
        const RecordId first = add(QStringLiteral("http://a.example/"), QStringLiteral("News"));
        const RecordId second = add(QStringLiteral("http://b.example/"), QStringLiteral("News"));
        const RecordId third = add(QStringLiteral("http://c.example/"), QStringLiteral("News"));
        Script hanging = passing();
        hanging.answers = false;
        // Two fetches mean that the first link is done and the second is waiting for its answer,
        // so Cancel lands in the second window.
        whenModal([](QWidget* linkTest) { clickButton(linkTest, QStringLiteral("Cancel")); },
                  [this] { return fetched.size() == 2; });

        QCOMPARE(runToEnd({passing(), hanging, passing()}), QStringLiteral("Testing Link 2 of 3"));
        // Each mark is saved as soon as its link is done, so stopping later doesn't lose it.
        QCOMPARE(stored(first).validated, quint8(ValidationPassed));
        QCOMPARE(stored(second).lastValidated, 0);
        QCOMPARE(stored(third).lastValidated, 0);
        QTRY_COMPARE(program->list.notices, 1);
        // The cancelled link isn't counted, which leaves 1 of 3, and the wording changes to the
        // singular.
        QCOMPARE(frameStatus(),
                 QStringLiteral("Validated 1 link: 1 passed, 0 failed (stopped before the end)"));
    }

    void aFailedSaveIsShownAndEndsTheRun()
    {
        const RecordId gone = add(QStringLiteral("http://a.example/"), QStringLiteral("News"));
        const RecordId next = add(QStringLiteral("http://b.example/"), QStringLiteral("News"));
        Script removed = passing();
        // Deletes the record as its own link test opens the session: the run has already read it
        // but not yet saved the result, so the save finds nothing to change.
        removed.before = [&] { QCOMPARE(world->store.locations.remove(stored(gone)), NoError); };

        // The second script stays unused, because the run ends at the error.
        runToEnd({removed, passing()});
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("Record was not updated"));
        QCOMPARE(world->prompter.shown[0].text,
                 QStringLiteral("Error (Record Not Found) attempting to change a record in "
                                "Process:View."));
        QCOMPARE(stored(next).lastValidated, 0);
        // The list is told even when the run ends with an error.
        QTRY_COMPARE(program->list.notices, 1);
    }
};

QTEST_MAIN(TestValidateAllLinks)
#include "test_validate_all_links.moc"

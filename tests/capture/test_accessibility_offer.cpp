/*
 * Runs the offer once for each table row, with two lambdas in place of reading and turning on the
 * desktop's switch. A row gives the answer kept in CORVAL.INI, the switch's state and the scripted
 * reply; after the finished signal the test compares the questions shown, the calls to turn on and
 * the answer then kept.
 */
#include <QSignalSpy>
#include <QTest>

#include "capture/accessibility_offer.h"
#include "data/ini_file.h"
#include "data/prompter.h"
#include "data/settings.h"
#include "support/test_folders.h"

using namespace corvalle;

// The start's question about the desktop's accessibility switch, over a scripted switch.
class TestAccessibilityOffer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offer_data();
    void offer();
};

// Only a switch that is off with no kept answer leads to a question, as in the first two rows.
void TestAccessibilityOffer::offer_data()
{
    QTest::addColumn<QString>("kept"); // the answer CORVAL.INI holds before
    QTest::addColumn<int>("state");    // the switch as the desktop reports it
    QTest::addColumn<int>("answer");   // the user's answer, when asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("turnedOn");
    QTest::addColumn<QString>("keptAfter");

    const int off = int(AccessibilitySwitch::Off);
    const int on = int(AccessibilitySwitch::On);
    const int noBus = int(AccessibilitySwitch::NoBus);
    QTest::newRow("off, never asked, yes") << "" << off << int(Yes) << true << true << "1";
    QTest::newRow("off, never asked, no") << "" << off << int(No) << true << false << "0";
    QTest::newRow("off, answered yes before") << "1" << off << int(Yes) << false << false << "1";
    // The scripted Yes differs from the kept 0, so a question asked by mistake would show in the
    // results.
    QTest::newRow("off, answered no before") << "0" << off << int(Yes) << false << false << "0";
    QTest::newRow("already on: nothing to ask") << "" << on << int(Yes) << false << false << "";
    QTest::newRow("no bus: asked at a later start")
        << "" << noBus << int(Yes) << false << false << "";
}

void TestAccessibilityOffer::offer()
{
    QFETCH(QString, kept);
    QFETCH(int, state);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, turnedOn);
    QFETCH(QString, keptAfter);

    TestFolders folders;
    IniFile ini(corvalIniPath());
    // An empty value leaves the key unwritten, which is the state before any answer.
    if (!kept.isEmpty())
        ini.setValue(QStringLiteral("Capture"), QStringLiteral("EnableAccessibility"), kept);
    ScriptedPrompter prompter;
    prompter.answers.enqueue(PromptButton(answer));
    PrompterScope scope(prompter);

    std::atomic<int> turnOns = 0;
    AccessibilityOffer offer(nullptr, {[state] { return AccessibilitySwitch(state); },
                                       [&turnOns] {
                                           ++turnOns;
                                           return true;
                                       }});
    // The spy is connected before the start so that it records the signal from the beginning.
    QSignalSpy finished(&offer, &AccessibilityOffer::finished);
    offer.start();
    // wait() runs the event loop and needs a signal that arrives during the wait, for at most 5
    // seconds.
    QVERIFY(finished.wait(5000));

    QCOMPARE(prompter.shown.size(), asked ? 1 : 0);
    if (asked) {
        // A failed comparison above leaves the function, so the list holds exactly one prompt
        // here.
        const Prompt& question = prompter.shown.front();
        QCOMPARE(question.icon, PromptIcon::Question);
        QCOMPARE(question.defaultButton, No);
        // It says that the switch stays on, and how to turn it off.
        QVERIFY(question.text.contains(QLatin1String("stays on")));
        QVERIFY(question.text.contains(QLatin1String("toolkit-accessibility false")));
    }
    QCOMPARE(turnOns.load(), turnedOn ? 1 : 0);
    // A key that was never written reads as empty, which the last two rows expect.
    QCOMPARE(ini.value(QStringLiteral("Capture"), QStringLiteral("EnableAccessibility")),
             keptAfter);
}

// No GUI application is needed, as the scripted prompter answers in place of a dialog.
QTEST_GUILESS_MAIN(TestAccessibilityOffer)
#include "test_accessibility_offer.moc"

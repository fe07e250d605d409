/*
 * Checks the wizard's page order and button states, the choice of a starting address and the
 * keyword derived from an address, all without opening a window. The walk test turns each page
 * into one line of text through describe(), goes forward until next() returns false and then back
 * until back() returns false, and compares both lists with the same expected walk. Tests with a
 * _data function run once for each row it adds.
 */
#include <QTest>

#include "capture/new_url_wizard_steps.h"

using namespace corvalle;

namespace {

// One page as the buttons show it: "page back next finish default", with a "-" before a
// disabled button.
QString describe(const NewUrlWizardSteps& steps, bool categoryKnown)
{
    // Indexed by the numeric value of WizardPage, so the order must match the enum, and a page
    // added there needs a name here or the lookup reads past the end.
    static const char* const names[] = {"PickURL", "General", "SiteInfo"};
    const WizardButtons b = steps.buttons(categoryKnown);
    auto state = [](bool enabled, const char* name) {
        return QString::fromLatin1(enabled ? "" : "-") + QLatin1String(name);
    };
    return QStringList{QLatin1String(names[int(steps.current())]), state(b.backEnabled, "back"),
                       state(b.nextEnabled, "next"), state(b.finishEnabled, "finish"),
                       QLatin1String(b.nextIsDefault ? "=next" : "=finish")}
        .join(QLatin1Char(' '));
}

} // namespace

class TestNewUrlWizardSteps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walksThePagesWithTheirButtons_data()
    {
        QTest::addColumn<int>("captured");
        QTest::addColumn<bool>("categoryKnown");
        QTest::addColumn<QStringList>("walk");
        // The number captured decides the first page: 0 and 1 start on General, 3 starts on
        // PickURL. An unknown category disables next on General, yet next stays the default button
        // there.
        QTest::newRow("none, category known")
            << 0 << true
            << QStringList{"General -back next finish =next", "SiteInfo back -next finish =finish"};
        QTest::newRow("one, category unknown") << 1 << false
                                               << QStringList{"General -back -next finish =next",
                                                              "SiteInfo back -next finish =finish"};
        QTest::newRow("three, category unknown")
            << 3 << false
            << QStringList{"PickURL -back next finish =next", "General back -next finish =next",
                           "SiteInfo back -next finish =finish"};
    }
    void walksThePagesWithTheirButtons()
    {
        QFETCH(int, captured);
        QFETCH(bool, categoryKnown);
        QFETCH(QStringList, walk);
        NewUrlWizardSteps steps(captured);
        // The first page is recorded before any move, since the loop adds a page only after next()
        // has succeeded.
        QStringList forward{describe(steps, categoryKnown)};
        while (steps.next())
            forward << describe(steps, categoryKnown);
        QCOMPARE(forward, walk);
        // A refused next() must also leave the steps on the last page, because the backward walk
        // starts from there.
        QVERIFY(!steps.next());

        // Back retraces the same pages down to the first one.
        QStringList backward{describe(steps, categoryKnown)};
        // Prepending puts the pages back in forward order, so the same expected list serves both
        // directions.
        while (steps.back())
            backward.prepend(describe(steps, categoryKnown));
        QCOMPARE(backward, walk);
        QVERIFY(!steps.back());
    }

    void movesToAPageShownOnly()
    {
        NewUrlWizardSteps steps(1);
        steps.moveTo(WizardPage::SiteInfo);
        QCOMPARE(steps.current(), WizardPage::SiteInfo);
        steps.moveTo(WizardPage::PickURL); // not shown with a single address
        QCOMPARE(steps.current(), WizardPage::SiteInfo);
    }

    void startsFromTheOnlyAddress()
    {
        // An empty list gives a default address instead of failing.
        QCOMPARE(startingAddress({}), CapturedAddress());
        const CapturedAddress only{QStringLiteral("http://a.example/"), QStringLiteral("A")};
        QCOMPARE(startingAddress({only}), only);
    }

    void keywordFromTheAddress_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ftp scheme") << ""
                                    << "ftp://files.example/"
                                    << "ftp";
        // A keyword of blanks counts as none, so it is replaced by the scheme.
        QTest::newRow("keyword of blanks") << "  "
                                           << "https://a.example/"
                                           << "https";
        // Without "://" the mail prefix is kept with its colon, while text with neither gives "?".
        QTest::newRow("mail") << ""
                              << "mailto:me@a.example"
                              << "mailto:";
        QTest::newRow("plain word") << ""
                                    << "example"
                                    << "?";
        QTest::newRow("blank address") << ""
                                       << ""
                                       << "?";
        // The result stops at 20 characters: 17 for "see the pages at " and the first 3 of "http".
        QTest::newRow("long text before the scheme") << ""
                                                     << "see the pages at http://a.example/"
                                                     << "see the pages at htt";
        QTest::newRow("keyword typed before") << "Mine"
                                              << "ftp://files.example/"
                                              << "Mine";
    }
    void keywordFromTheAddress()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(keywordAfterAddress(keyword, address), expected);
    }
};

QTEST_GUILESS_MAIN(TestNewUrlWizardSteps)
#include "test_new_url_wizard_steps.moc"

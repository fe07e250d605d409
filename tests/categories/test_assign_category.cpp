/*
 * Checks how an imported location gets its category, with no window involved: a scripted function
 * stands in for the user, handing out queued answers and noting what it was asked. One table takes
 * assignCategory through its methods and compares the result, the location, the stored categories
 * and the questions. Another test loops over several locations, storing each as it is filed, to
 * see where a stop ends the run. The last covers the step before these, from a setting's text to a
 * method. Tests that need a store build their own fixture for each row.
 */
#include <QQueue>
#include <QTest>

#include "categories/assign_category.h"
#include "support/store_fixture.h"

using namespace corvalle;

// Both enums are columns of the first table, and QVariant can hold them only once they are
// declared.
Q_DECLARE_METATYPE(CategoryAnswer::Kind)
Q_DECLARE_METATYPE(AssignResult)

namespace {

// Answers the questions from a queue and records the proposal of each.
struct ScriptedAsk {
    // Used from the front, one answer per question.
    QQueue<CategoryAnswer> answers;
    // Gets one entry per question, so its size is also the number of questions asked.
    QStringList proposals;
    QStringList addresses;

    // The returned function keeps a pointer to this object, so the object must outlive whatever
    // holds the function. The tests declare it ahead of the CategoryAssignment for that reason to
    // hold.
    AskForCategory function()
    {
        return [this](const LocationRecord& location, const QString& proposal) {
            proposals << proposal;
            addresses << location.location.clippedText();
            // dequeue needs a queue that is not empty, so a question beyond the script gets a
            // default answer. It still shows up in proposals.
            return answers.isEmpty() ? CategoryAnswer{} : answers.dequeue();
        };
    }
};

// Walks the table by its category key, so the names come sorted and the expected lists have to be
// written in that order.
QStringList storedCategories(DataStore& store)
{
    QStringList names;
    auto cursor = store.categories.read(CategoriesTable::K_Category);
    CategoryRecord c;
    while (cursor.next(c))
        names << c.category.clippedText();
    return names;
}

} // namespace

class TestAssignCategory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the inputs first, then the outcome. A reply is scripted even for methods that
    // do not ask, and an empty proposalsAsked then shows that it was not used.
    void methodsFileTheLocation_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("fileCategory");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<CategoryAnswer::Kind>("answer");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("stopRequested");
        QTest::addColumn<AssignResult>("result");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("categoriesAfter"); // "Music" and "Tools" are stored
        QTest::addColumn<QStringList>("proposalsAsked");

        const auto picked = CategoryAnswer::Picked;
        const auto guess = CategoryAnswer::UseBestGuess;
        const auto stop = CategoryAnswer::StopRun;
        const auto assigned = AssignResult::Assigned;
        const QStringList stored{"Music", "Tools"};
        const QStringList none;
        QTest::newRow("best guess: the file's category")
            << "Make Best Guess"
            << "News"
            << "" << guess << "" << false << assigned << "News"
            << QStringList{"Music", "News", "Tools"} << none;
        // A category of blanks counts as none, and "New" takes its place and is added.
        QTest::newRow("best guess: blank file category adds New")
            << "Make Best Guess"
            << "   "
            << "" << guess << "" << false << assigned << "New"
            << QStringList{"Music", "New", "Tools"} << none;
        // The location keeps the file's spelling "TOOLS" at this point, though "Tools" is what is
        // stored. The method's text is in lower case here too, and is still recognised.
        QTest::newRow("best guess: stored in another case, nothing added")
            << "make best guess"
            << "TOOLS"
            << "" << guess << "" << false << assigned << "TOOLS" << stored << none;
        // The text is a tab, a blank, "News", the character with code 1 and a blank. Everything
        // around the name is stripped before it is used or added.
        QTest::newRow("best guess: control characters and blanks around the file's category")
            << "Make Best Guess"
            << "\t News\x01 "
            << "" << guess << "" << false << assigned << "News"
            << QStringList{"Music", "News", "Tools"} << none;
        QTest::newRow("selected category in another case")
            << "Selected Category"
            << "News"
            << "tools" << guess << "" << false << assigned << "tools" << stored << none;
        // Unlike a best guess, a selected category is taken as it is and not added: "Radio" ends
        // up in the location but not in the table.
        QTest::newRow("selected category, even a missing one")
            << "Selected Category"
            << "News"
            << "Radio" << guess << "" << false << assigned << "Radio" << stored << none;
        // A blank selection stays blank, where a blank best guess would become "New".
        QTest::newRow("selected category blank")
            << "Selected Category"
            << "News"
            << "" << guess << "" << false << assigned << "" << stored << none;
        QTest::newRow("blank method selects")
            << ""
            << "News"
            << "Music" << guess << "" << false << assigned << "Music" << stored << none;
        QTest::newRow("ask: picked") << "Ask for Each URL"
                                     << "News"
                                     << "" << picked << "Music" << false << assigned << "Music"
                                     << stored << QStringList{"News"};
        QTest::newRow("ask: picked in another case") << "Ask for Each URL"
                                                     << "News"
                                                     << "" << picked << "music" << false << assigned
                                                     << "music" << stored << QStringList{"News"};
        QTest::newRow("ask: best guess shown is taken and added")
            << "Ask for Each URL"
            << "News  "
            << "" << guess << "" << false << assigned << "News"
            << QStringList{"Music", "News", "Tools"} << QStringList{"News"};
        // The question is asked with an empty proposal. "New" comes in only after the answer, so
        // the user is not shown it.
        QTest::newRow("ask: blank best guess takes New")
            << "Ask for Each URL"
            << ""
            << "" << guess << "" << false << assigned << "New"
            << QStringList{"Music", "New", "Tools"} << QStringList{""};
        // A blank pick becomes "New" and does not fall back on the proposal "Tools".
        QTest::newRow("ask: blank pick takes New")
            << "Ask for Each URL"
            << "Tools"
            << "" << picked << " " << false << assigned << "New"
            << QStringList{"Music", "New", "Tools"} << QStringList{"Tools"};
        QTest::newRow("ask: stop leaves the location")
            << "Ask for Each URL"
            << "News"
            << "" << stop << "" << false << AssignResult::StopRun << "Before" << stored
            << QStringList{"News"};
        // A pick is ready in the queue, but the stop check is made before the question, so nothing
        // is asked and the location is left alone.
        QTest::newRow("ask: cancelled run asks no more")
            << "Ask for Each URL"
            << "News"
            << "" << picked << "Music" << true << AssignResult::StopRun << "Before" << stored
            << none;
    }
    void methodsFileTheLocation()
    {
        QFETCH(QString, method);
        QFETCH(QString, fileCategory);
        QFETCH(QString, selected);
        QFETCH(CategoryAnswer::Kind, answer);
        QFETCH(QString, picked);
        QFETCH(bool, stopRequested);
        QFETCH(AssignResult, result);
        QFETCH(QString, category);
        QFETCH(QStringList, categoriesAfter);
        QFETCH(QStringList, proposalsAsked);

        StoreFixture world;
        world.addCategory("Music");
        world.addCategory("Tools");
        ScriptedAsk ask;
        ask.answers.enqueue({answer, picked});
        const CategoryAssignment how{categoryMethodFrom(method), selected, ask.function(),
                                     [stopRequested] { return stopRequested; }};
        LocationRecord location;
        location.location = QStringLiteral("http://a.example/");
        // No row offers or stores "Before", so finding it afterwards means the location was not
        // touched.
        location.category = QStringLiteral("Before");

        QCOMPARE(assignCategory(how, fileCategory, location), result);
        QCOMPARE(location.category.clippedText(), category);
        QCOMPARE(storedCategories(world.store), categoriesAfter);
        QCOMPARE(ask.proposals, proposalsAsked);
        for (const QString& address : ask.addresses)
            QCOMPARE(address, QStringLiteral("http://a.example/"));
        QVERIFY(world.prompter.shown.isEmpty());

        // Stored, the location takes its category's own spelling.
        const QString own = world.store.categories.storedName(category);
        // Applies where the category has a stored spelling. For "TOOLS" the own name is "Tools":
        // the location is added with "TOOLS" and must read back as "Tools".
        if (result == AssignResult::Assigned && !own.isEmpty()) {
            QCOMPARE(world.store.locations.add(location), NoError);
            LocationRecord stored;
            QCOMPARE(world.store.locations.getById(location.id, stored), NoError);
            QCOMPARE(stored.category.clippedText(), own);
        }
    }

    // A run that asks for each location ends at the first stop and keeps what it stored.
    void aRunEndsAtTheStop_data()
    {
        QTest::addColumn<int>("cancelAfterStored"); // the run's Cancel, pressed between two
                                                    // questions; -1 for never
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("asked");
        // The count starts at 0 and only grows, so it does not reach -1. Two locations are
        // answered and stored, and the third question brings the stop: 2 stored, 3 asked.
        QTest::newRow("stop answered in the window") << -1 << 2 << 3;
        // Once the first location is stored the count is 1 and the stop check says yes, so the
        // second is not asked about: 1 stored, 1 asked.
        QTest::newRow("cancel pressed between questions") << 1 << 1 << 1;
    }
    void aRunEndsAtTheStop()
    {
        QFETCH(int, cancelAfterStored);
        QFETCH(int, stored);
        QFETCH(int, asked);

        StoreFixture world;
        world.addCategory("Music");
        ScriptedAsk ask;
        // The fourth answer must stay unused, as the third ends the run.
        ask.answers << CategoryAnswer{CategoryAnswer::Picked, "Music"}
                    << CategoryAnswer{CategoryAnswer::UseBestGuess, {}}
                    << CategoryAnswer{CategoryAnswer::StopRun, {}}
                    << CategoryAnswer{CategoryAnswer::Picked, "Music"};
        int count = 0;
        // Captures by reference, so each call sees the count as the loop has raised it.
        const CategoryAssignment how{CategoryMethod::AskForEachUrl, {}, ask.function(), [&] {
                                         return count == cancelAfterStored;
                                     }};
        for (int i = 0; i < 4; ++i) {
            LocationRecord r;
            r.location = QStringLiteral("http://%1.example/").arg(i);
            // Leaving before the insert keeps the location at which the run stops out of the
            // store, while those stored earlier stay.
            if (assignCategory(how, "Imported", r) == AssignResult::StopRun)
                break;
            QCOMPARE(world.store.locations.insert(r), NoError);
            ++count;
        }
        QCOMPARE(count, stored);
        QCOMPARE(world.store.locations.records(), qint64(stored));
        QCOMPARE(ask.proposals.size(), asked);
    }

    void onlyTheFirstLetterOfTheMethodCounts_data()
    {
        QTest::addColumn<QString>("setting");
        // Held as int because CategoryMethod, unlike the two enums declared above, is not a
        // metatype here.
        QTest::addColumn<int>("method");
        QTest::newRow("M") << "Make Best Guess" << int(CategoryMethod::MakeBestGuess);
        QTest::newRow("A") << "Ask for Each URL" << int(CategoryMethod::AskForEachUrl);
        QTest::newRow("S") << "Selected Category" << int(CategoryMethod::SelectedCategory);
        QTest::newRow("other letter") << "Guess" << int(CategoryMethod::SelectedCategory);
        QTest::newRow("blank") << "" << int(CategoryMethod::SelectedCategory);
        // The blank is itself the first character and is not skipped, so "Make" after it has no
        // effect.
        QTest::newRow("leading blank") << " Make" << int(CategoryMethod::SelectedCategory);
    }
    void onlyTheFirstLetterOfTheMethodCounts()
    {
        QFETCH(QString, setting);
        QFETCH(int, method);
        QCOMPARE(int(categoryMethodFrom(setting)), method);
    }
};

// Sets up an application object without a GUI, so nothing in these tests may create a widget.
QTEST_GUILESS_MAIN(TestAssignCategory)
#include "test_assign_category.moc"

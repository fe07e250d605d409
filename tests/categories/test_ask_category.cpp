/*
 * Drives the window that asks for a location's category, and the form that adds or changes a
 * category, through their real widgets with simulated clicks and keys. Every test starts from a
 * new fixture holding the categories Music and Apple. The windows are handed no store, yet they
 * read and write the fixture's, so the fixture must be alive before a window is made. Prompts go
 * to the fixture's prompter, which records them and replies from a queue filled beforehand. Where
 * a click or call opens a modal window, a timer set before it does the work inside, since the
 * opener returns only when that window closes.
 */
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "categories/ask_category.h"
#include "categories/update_categories_no_mdi.h"
#include "support/form_controls.h"
#include "support/store_fixture.h"
#include "widgets/memo_edit.h"

using namespace corvalle;

// Lets the enum be held in a QVariant, which addColumn and QFETCH need for the "kind" column. It
// has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(CategoryAnswer::Kind)

namespace {

// Reads one column of the window's tree from top to bottom, so comparing the result checks the
// order of the rows as well as their texts. The window must contain a QTreeWidget. Column 0 holds
// the category, column 1 its description.
QStringList listed(QWidget* window, int column = 0)
{
    const auto* list = window->findChild<QTreeWidget*>();
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(column);
    return names;
}

// Makes the row with this category the current one without a click. The match is on the whole text
// and heeds case. QCOMPARE returns from this helper when it fails, so first() is reached with
// exactly one row found.
void highlight(QWidget* window, const QString& name)
{
    auto* list = window->findChild<QTreeWidget*>();
    const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
}

} // namespace

// Qt runs all the slots on one instance, so whatever a test changes in the members has to be
// remade in init.
class TestAskCategory : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    // The location waiting to be filed. assignCategory writes its category into it and another
    // test reuses it as a search key, so init resets it.
    LocationRecord incoming;

    // Stores a category straight through the table, with no form involved. A failed add is
    // reported as a test failure, but returns only from this helper.
    void addCategory(const QString& name, const QString& description = {})
    {
        CategoryRecord c;
        c.category = name;
        c.description = description;
        QCOMPARE(world->store.categories.add(c), NoError);
    }

private Q_SLOTS:
    // Runs before each data row, not just once per test. The fixture comes first because
    // addCategory stores through it. Music is added ahead of Apple, so a list that shows Apple
    // first is sorted rather than in order of insertion.
    void init()
    {
        world = std::make_unique<StoreFixture>();
        incoming = LocationRecord();
        incoming.location = QStringLiteral("http://radio.example/live");
        incoming.description = QStringLiteral("Live radio");
        addCategory("Music", "Songs and sounds");
        addCategory("Apple");
    }
    // Destroys the fixture before init builds the next one. Without this, the assignment in init
    // would construct the new fixture while the old one still existed.
    void cleanup() { world.reset(); }

    // The rows differ in letter case alone: both names have to be hidden however they are spelled.
    void showsTheLocationAndHidesThePageHtmlCategories_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("as the tip writes them") << "_Before All"
                                                << "_After All";
        QTest::newRow("lower case") << "_before all"
                                    << "_after all";
        QTest::newRow("mixed case") << "_BEFORE all"
                                    << "_aFTER ALL";
    }
    // Five categories are stored and three must be listed. "_before" shares its start with a
    // hidden name, so it shows that the whole name is compared and not just the underscore or the
    // first word.
    void showsTheLocationAndHidesThePageHtmlCategories()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        addCategory(before);
        addCategory(after);
        addCategory("_before");
        // The guess ends in three blanks, and the label checked below must show it without them.
        AskCategory window(nullptr, incoming, "Radio   ");
        QCOMPARE(window.windowTitle(), QStringLiteral("Category Assignment"));
        // The underscore comes after the capital letters in character order, which puts "_before"
        // last.
        QCOMPARE(listed(&window), QStringList({"Apple", "Music", "_before"}));
        QCOMPARE(listed(&window, 1), QStringList({"", "Songs and sounds", ""}));
        QCOMPARE(field(&window, "&Location:")->text(), QStringLiteral("http://radio.example/live"));
        QCOMPARE(field(&window, "&Description:")->text(), QStringLiteral("Live radio"));
        QStringList texts;
        for (QLabel* label : window.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Best Guess:  Radio")));
    }

    // Select, double-click and Enter must all give the same pick. The best guess comes back with
    // an empty category, as the caller already knows the guess. The action is either a button's
    // text or one of two words handled apart.
    void theAnswerIsWhatTheUserDid_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<CategoryAnswer::Kind>("kind");
        QTest::addColumn<QString>("category");
        QTest::newRow("&Select") << "&Select" << CategoryAnswer::Picked << "Music";
        QTest::newRow("double-click") << "double-click" << CategoryAnswer::Picked << "Music";
        QTest::newRow("Enter") << "Enter" << CategoryAnswer::Picked << "Music";
        QTest::newRow("&Use Best Guess") << "&Use Best Guess" << CategoryAnswer::UseBestGuess << "";
    }
    // Answers the window in one way per row, then checks that it closed, what it answers and what
    // it left in the shared category record.
    void theAnswerIsWhatTheUserDid()
    {
        QFETCH(QString, action);
        QFETCH(CategoryAnswer::Kind, kind);
        QFETCH(QString, category);
        // Fills the shared record beforehand, so the best guess row, which expects an empty
        // category there, shows that the window clears it.
        world->store.categories.record.category = QStringLiteral("Stale");
        AskCategory window(nullptr, incoming, "Radio");
        window.show();
        highlight(&window, "Music");
        auto* list = window.findChild<QTreeWidget*>();
        if (action == QLatin1String("double-click")) {
            // As the window system delivers it: a click, then the second press.
            const QRect row = list->visualItemRect(list->currentItem());
            // visualItemRect gives viewport coordinates, so the clicks are sent to the viewport
            // and not to the tree itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        } else if (action == QLatin1String("Enter")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            QTest::mouseClick(button(&window, action), Qt::LeftButton);
        }
        QVERIFY(!window.isVisible());
        QCOMPARE(window.answer().kind, kind);
        QCOMPARE(window.answer().category, category);
        // The pick is also left in the category record, with its description.
        const CategoryRecord& buffer = world->store.categories.record;
        QCOMPARE(buffer.category.clippedText(), category);
        QCOMPARE(buffer.description.clippedText(),
                 category.isEmpty() ? QString() : QStringLiteral("Songs and sounds"));
        QVERIFY(world->prompter.shown.isEmpty());
    }

    // Pairs both ways of leaving without an answer with both replies to the question. A false
    // closeBox means the Esc key.
    void escOrTheCloseBoxAsksToStop_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<PromptButton>("reply");
        QTest::newRow("Esc, No") << false << No;
        QTest::newRow("Esc, Yes") << false << Yes;
        QTest::newRow("close box, No") << true << No;
        QTest::newRow("close box, Yes") << true << Yes;
    }
    void escOrTheCloseBoxAsksToStop()
    {
        QFETCH(bool, closeBox);
        QFETCH(PromptButton, reply);
        AskCategory window(nullptr, incoming, "Radio");
        window.show();
        // The reply has to be queued first, because the question is put and answered while the
        // close or key press is still being handled.
        world->prompter.answers.enqueue(reply);
        if (closeBox)
            window.close();
        else
            QTest::keyClick(window.findChild<QTreeWidget*>(), Qt::Key_Escape);

        QCOMPARE(world->prompter.shown.size(), 1);
        const Prompt& asked = world->prompter.shown.first();
        QCOMPARE(asked.text, QStringLiteral("Stop the import?"));
        QCOMPARE(asked.icon, PromptIcon::Question);
        // The offered buttons form one bit mask. The cast gives both sides of QCOMPARE the same
        // type, which it requires.
        QCOMPARE(asked.buttons, unsigned(Yes | No));
        QCOMPARE(asked.defaultButton, No);
        QCOMPARE(window.isVisible(), reply == No);
        // After Yes the test is done. After No it goes on to make a pick, which shows that the
        // declined question left the window usable and did not fix the answer at StopRun.
        if (reply == Yes) {
            QCOMPARE(window.answer().kind, CategoryAnswer::StopRun);
            return;
        }
        // Back in the window, which still answers.
        highlight(&window, "Apple");
        QTest::mouseClick(button(&window, "&Select"), Qt::LeftButton);
        QCOMPARE(window.answer().kind, CategoryAnswer::Picked);
        QCOMPARE(window.answer().category, QStringLiteral("Apple"));
    }

    void insertAddsACategoryThatThenShows()
    {
        AskCategory window(nullptr, incoming, "Radio");
        window.show();
        QString formTitle;
        // Set before the click on "&Insert", which does not return until the form is closed. With
        // a delay of 0 it fires once the form's event loop runs, when the form is the active modal
        // widget. The captures by reference hold because the click outlasts the callback.
        QTimer::singleShot(0, [&] {
            QWidget* form = QApplication::activeModalWidget();
            QVERIFY(form);
            formTitle = form->windowTitle();
            QTest::keyClicks(field(form, "&Category:"), "Radio");
            QTest::keyClicks(field<MemoEdit>(form, "&Description:")->editor(), "On air");
            QTest::mouseClick(button(form, "&OK"), Qt::LeftButton);
        });
        QTest::mouseClick(button(&window, "&Insert"), Qt::LeftButton);
        QCOMPARE(formTitle, QStringLiteral("Category Will Be Added"));
        QCOMPARE(listed(&window), QStringList({"Apple", "Music", "Radio"}));
        // The new category must also be the highlighted row, so that "&Select" below picks it
        // without a call to highlight.
        QCOMPARE(window.findChild<QTreeWidget*>()->currentItem()->text(1),
                 QStringLiteral("On air"));
        QTest::mouseClick(button(&window, "&Select"), Qt::LeftButton);
        QCOMPARE(window.answer().category, QStringLiteral("Radio"));
        // "Radio" was typed, so finding "RADIO" shows that the lookup ignores case.
        QVERIFY(world->store.categories.exists("RADIO"));
    }

    // The window as an import asks it: "&Use Best Guess" files the location under the guess
    // shown, adding that category.
    void anImportFilesUnderTheBestGuessShown()
    {
        // Filled while the window is open and compared after assignCategory has returned, when its
        // labels are no longer at hand.
        QString guessShown;
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            QVERIFY(window);
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->text().startsWith(QLatin1String("Best Guess:")))
                    guessShown = label->text();
            QTest::mouseClick(button(window, "&Use Best Guess"), Qt::LeftButton);
        });
        // The selected category and the stop check are left empty. An empty stop check lets the
        // run go on, as the result Assigned shows.
        const CategoryAssignment how{
            CategoryMethod::AskForEachUrl, {}, AskCategory::asker(nullptr), {}};
        QCOMPARE(assignCategory(how, "Radio Stations", incoming), AssignResult::Assigned);
        QCOMPARE(guessShown, QStringLiteral("Best Guess:  Radio Stations"));
        QCOMPARE(incoming.category.clippedText(), QStringLiteral("Radio Stations"));
        QVERIFY(world->store.categories.exists("Radio Stations"));
    }

    // Renames Music to Sound through the form and expects the location filed under Music to
    // follow.
    void theCategoryFormChangesACategoryWithItsLocations()
    {
        world->addLocation("http://a.example/", "Music");
        CategoryRecord probe;
        probe.category = QStringLiteral("Music");
        // In change mode the form edits what the shared category record holds, so the stored Music
        // is loaded there before the form is made. The optional may be dereferenced because init
        // has stored Music.
        world->store.categories.record =
            *world->store.categories.find(CategoriesTable::K_Category, probe);
        UpdateCategoriesNoMDI form(nullptr, ChangeRecord);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Category Will Be Changed"));
        auto* name = field(&form, "&Category:");
        QCOMPARE(name->text(), QStringLiteral("Music"));
        // The form opens with the old name in the field. Selecting it makes the typed text replace
        // it instead of adding to it.
        name->selectAll();
        QTest::keyClicks(name, "Sound");
        QTest::mouseClick(button(&form, "&OK"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(!world->store.categories.exists("Music"));
        LocationRecord moved;
        // Here the location serves just as the search key. The record read back goes into moved.
        incoming.location = QStringLiteral("http://a.example/");
        QCOMPARE(world->store.locations.get(LocationsTable::K_Location, incoming, moved), NoError);
        QCOMPARE(moved.category.clippedText(), QStringLiteral("Sound"));
        QCOMPARE(world->store.categories.record.description.clippedText(),
                 QStringLiteral("Songs and sounds"));
    }

    void theCategoryFormRefusesABlankOrTakenName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << ""
                               << "Missing Information"
                               << "\"Category\" must be entered.";
        QTest::newRow("only blanks") << "   "
                                     << "Missing Information"
                                     << "\"Category\" must be entered.";
        QTest::newRow("taken in another case")
            << "MUSIC"
            << "Duplicate Key Error"
            << "Adding this record creates a duplicate entry for the key: Category";
    }
    // A refused save must leave the form open, show exactly one prompt and keep the two categories
    // from init.
    void theCategoryFormRefusesABlankOrTakenName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        UpdateCategoriesNoMDI form(nullptr, InsertRecord);
        form.show();
        QTest::keyClicks(field(&form, "&Category:"), typed);
        QTest::mouseClick(button(&form, "&OK"), Qt::LeftButton);
        QVERIFY(form.isVisible());
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown.first().caption, caption);
        QCOMPARE(world->prompter.shown.first().text, message);
        QCOMPARE(world->store.categories.records(), qint64(2));
    }

    // The text starts with 500 + 495 = 995 characters. Typing "01234" brings it to the limit of
    // 1000 and the other five digits are dropped one by one, while pasting all ten would make
    // 1005, so nothing is taken.
    void theDescriptionRefusesTextBeyondItsLimit_data()
    {
        QTest::addColumn<bool>("paste");   // else typed
        QTest::addColumn<QString>("kept"); // what of "0123456789" the description takes
        QTest::newRow("typed: what fits") << false << QStringLiteral("01234");
        QTest::newRow("pasted into the middle: refused whole") << true << QString();
    }
    void theDescriptionRefusesTextBeyondItsLimit()
    {
        QFETCH(bool, paste);
        QFETCH(QString, kept);
        UpdateCategoriesNoMDI form(nullptr, InsertRecord);
        form.show();
        QTest::keyClicks(field(&form, "&Category:"), "Long");
        QPlainTextEdit* description = field<MemoEdit>(&form, "&Description:")->editor();
        const QString head(500, QLatin1Char('h'));
        const QString tail(495, QLatin1Char('t'));
        description->setPlainText(head + tail);
        QTextCursor cursor = description->textCursor();
        // Puts the cursor between the run of h and the run of t. The input must land there, and
        // the tail must not be cut to make room.
        cursor.setPosition(int(head.size()));
        description->setTextCursor(cursor);
        if (paste) {
            QApplication::clipboard()->setText(QStringLiteral("0123456789"));
            QTest::keyClick(description, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(description, QStringLiteral("0123456789"));
        }
        QCOMPARE(description->toPlainText(), head + kept + tail);

        QTest::mouseClick(button(&form, "&OK"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        CategoryRecord probe;
        probe.category = QStringLiteral("Long");
        const std::optional<CategoryRecord> stored =
            world->store.categories.find(CategoriesTable::K_Category, probe);
        QVERIFY(stored);
        // The stored text must equal what the editor held, also at the full 1000 characters of the
        // typed row.
        QCOMPARE(stored->description.str(), head + kept + tail);
    }
};

// Supplies a main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAskCategory)
#include "test_ask_category.moc"

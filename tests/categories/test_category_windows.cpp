/*
 * Works the category windows as a user would: the list of categories, the form for one category
 * with its tabs, the form for HTML pieces and the list of one category's locations. It checks what
 * they show and what reaches the store. Each test starts from the data init stores, and the
 * expected counts rest on it. Windows are shown through helpers that wait for activation, since
 * the focus checks depend on it. A dialog opened by a click is handled by a callback given to
 * onNextDialog before that click, and prompts take replies queued in the fixture's prompter.
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "categories/browse_categories.h"
#include "categories/cat_html_pieces.h"
#include "categories/category_windows.h"
#include "categories/update_cat_html.h"
#include "categories/update_categories.h"
#include "category_names.h"
#include "data/browse_registry.h"
#include "data/store.h"
#include "data/window_positions.h"
#include "locations/browse_corval.h"
#include "locations/browse_url_by_category.h"
#include "locations/location_list_view.h"
#include "support/next_dialog.h"
#include "support/store_fixture.h"
#include "widgets/command_table.h"
#include "widgets/memo_edit.h"

using namespace corvalle;

namespace {

// Finds a child by its object name at any depth, for widgets whose text is not fit to search by.
// Gives null when there is none of that name and type.
template <class W = QPushButton> W* named(QWidget* window, const char* name)
{
    return window->findChild<W*>(QLatin1String(name));
}

// Finds a button by its text, with the ampersand included. Hidden ones are passed over, so a
// button with the same text on a tab page that is not in front is not taken. Gives null when
// nothing matches.
template <class B = QPushButton> B* button(QWidget* window, const QString& text)
{
    for (B* b : window->findChildren<B*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// Waits until the window is active, because focusWidget and real key handling depend on that. On a
// timeout the failure is recorded, but only this helper is left.
template <class W> void showActive(W* window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Types `character` as one key press, as an input method gives a character beyond the basic
// plane (QTest types one UTF-16 unit a key).
void typeCharacter(QWidget* widget, const QString& character)
{
    // Both UTF-16 units of the character travel in one event, so the field takes or refuses it as
    // a whole and cannot end up with half of it.
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
}

// Comparing the texts as a list checks their number too, and a failure prints the prompts that
// came up. An empty list stands for no prompt at all.
QStringList shownTexts(const QList<Prompt>& prompts)
{
    QStringList texts;
    for (const Prompt& p : prompts)
        texts << p.text;
    return texts;
}

} // namespace

class TestCategoryWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    // init assigns this on each pass of its loop, so it ends up as the third News location, with
    // the id it was stored under.
    LocationRecord newsLocation;

    // Gives the categories in the order of the location key, not of their own names. The "news"
    // addresses sort ahead of "sport", so the three News locations come first.
    QStringList locationCategories()
    {
        QStringList names;
        auto cursor = world->store.locations.read(LocationsTable::K_Location);
        LocationRecord r;
        while (cursor.next(r))
            names << r.category.clippedText();
        return names;
    }
    // Gives an empty record when the category is missing, so a comparison on its fields fails
    // where dereferencing an empty optional would be undefined.
    CategoryRecord storedCategory(const QString& name)
    {
        CategoryRecord probe;
        probe.category = name;
        return world->store.categories.find(CategoriesTable::K_Category, probe)
            .value_or(CategoryRecord());
    }
    // Opens the category form on `name` (a new category when empty).
    std::unique_ptr<UpdateCategories> openForm(const QString& name = {})
    {
        // The form edits the shared category record, so the stored one is loaded before the form
        // is constructed.
        if (!name.isEmpty())
            world->store.categories.record = storedCategory(name);
        auto form = std::make_unique<UpdateCategories>(nullptr, name.isEmpty() ? InsertRecord
                                                                               : ChangeRecord);
        showActive(form.get());
        return form;
    }
    // Browse Categories with the highlight on `name`.
    std::unique_ptr<BrowseCategories> openBrowse(const QString& name)
    {
        auto browse = std::make_unique<BrowseCategories>();
        showActive(browse.get());
        // The search goes by the first character alone, so the categories of a test need different
        // first letters, and the name must not be empty.
        browse->locate(name.front());
        // On a failure QCOMPARE executes a plain return, which does not compile in a function that
        // returns a pointer. The lambda gives it a void function to leave, and the window is
        // returned either way.
        [&] { QCOMPARE(browse->highlighted().category.clippedText(), name); }();
        return browse;
    }

private Q_SLOTS:
    // Runs before each data row and stores News with three locations and one HTML piece, and Sport
    // with one location: four locations and one piece in all.
    void init()
    {
        world = std::make_unique<StoreFixture>();
        // Keeps window positions in a file in the fixture's own folder, so places remembered in
        // one test do not reach the next. It is opened before a window is shown.
        PositionStore::open(world->folders.dataFile(QStringLiteral("POSITION.INI")));
        world->addCategory(QStringLiteral("News"));
        world->addCategory(QStringLiteral("Sport"));
        for (int i = 0; i < 3; ++i) {
            LocationRecord r;
            r.location = QStringLiteral("http://news%1.example/").arg(i);
            r.description = QStringLiteral("Paper %1").arg(i);
            r.category = QStringLiteral("News");
            // Gives the ratings 0, 1 and 2 in the order of the addresses, which is how a later
            // test recognises these rows.
            r.rating = static_cast<Rating>(i);
            newsLocation = world->addLocation(r);
        }
        world->addLocation(QStringLiteral("http://sport.example/"), QStringLiteral("Sport"));
        // Pieces are tied to a category by its name, so this one has to follow when News is
        // renamed and go when News is deleted.
        CatHtmlRecord p = newHtmlPiece(QStringLiteral("News"));
        QCOMPARE(world->store.catHtml.add(p), NoError);
    }
    // The old fixture is destroyed here, ahead of the one init builds, so that two are not alive
    // together.
    void cleanup() { world.reset(); }

    void browseShowsItsTextsAndLocates()
    {
        // Starting on Sport means that the key N, and then the key S, each have to move the
        // highlight.
        auto browse = openBrowse(QStringLiteral("Sport"));
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Categories"));
        QCOMPARE(named<QLabel>(browse.get(), "tip")->text(),
                 QStringLiteral("You can optionally add HTML code by hand\n"
                                "or paste it in from your favorite editor.\n"
                                "HTML code can be positioned before or\n"
                                "after each category or category title.\n"
                                "In addition, if you add a category called\n"
                                "\"_Before All\", you can position HTML code\n"
                                "before anything is output (great for\n"
                                "backgrounds, sounds, frames, etc.)"));
        QCOMPARE(browse->list()->topLevelItemCount(), 2);
        QTest::keyClick(browse->list(), Qt::Key_N);
        QCOMPARE(browse->highlighted().category.clippedText(), QStringLiteral("News"));
        QTest::keyClick(browse->list(), Qt::Key_S);
        QCOMPARE(browse->highlighted().category.clippedText(), QStringLiteral("Sport"));
    }

    void secondOpenBringsTheWindowForward()
    {
        // startWindow finds a window by its name, so the names have to be registered first.
        registerCategoryWindows();
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(startWindow(QStringLiteral("BrowseCategories"), &area));
        QMdiSubWindow* sub = area.subWindowList().value(0);
        QVERIFY(sub);
        // Minimized, so that the second start has to restore the window as well as activate it. A
        // count of one afterwards shows that no second window was made.
        sub->showMinimized();
        QVERIFY(startWindow(QStringLiteral("BrowseCategories"), &area));
        QCOMPARE(area.subWindowList().size(), 1);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(area.activeSubWindow(), sub);

        // It opens again where it was closed.
        const QRect placed(30, 40, 500, 320);
        sub->setGeometry(placed);
        sub->close();
        // The subwindow may leave the area only once pending events are handled, so the list is
        // polled instead of read once.
        QTRY_VERIFY(area.subWindowList().isEmpty());
        QVERIFY(startWindow(QStringLiteral("BrowseCategories"), &area));
        QCOMPARE(area.subWindowList().value(0)->geometry(), placed);
        area.subWindowList().value(0)->close();
    }

    void renameIsSeenAtOnceInBrowseLocations()
    {
        // Open before the rename, so that its row can be right only if the change reaches a window
        // already showing the old category.
        BrowseCORVAL locations;
        showActive(&locations);
        auto browse = openBrowse(QStringLiteral("News"));
        // Set before the click on the change button, which returns once the dialog is closed. The
        // callback must therefore end by pressing a button that closes it.
        onNextDialog([](QDialog* dialog) {
            auto* form = qobject_cast<UpdateCategories*>(dialog);
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit Category"));
            QCOMPARE(form->htmlList()->topLevelItemCount(), 1);
            QCOMPARE(form->locationList()->model()->rowCount(), 3);
            form->name()->setText(QStringLiteral("World"));
            QTest::mouseClick(button(form, QStringLiteral("&OK")), Qt::LeftButton);
        });
        QTest::mouseClick(named(browse.get(), "change"), Qt::LeftButton);
        QCOMPARE(browse->highlighted().category.clippedText(), QStringLiteral("World"));
        // The renamed category now sorts behind Sport, and the highlight has moved along with it.
        QCOMPARE(categoryNames(world->store), QStringList({"Sport", "World"}));
        LocationListModel* shown = locations.list()->locationModel();
        // The other window catches up through the event loop, so the cell is polled. The row is
        // looked up by id again on each attempt, which holds even if the list is rebuilt
        // meanwhile.
        QTRY_COMPARE(shown->index(shown->rowOf(newsLocation.id), LocationListModel::CategoryColumn)
                         .data()
                         .toString(),
                     QStringLiteral("World"));
        QCOMPARE(htmlPiecesOf(QStringLiteral("World")).size(), size_t(1));
        locations.close();
    }

    void anotherWritersCategoryShowsOnTheRefreshNotice()
    {
        auto browse = openBrowse(QStringLiteral("Sport"));
        world->addCategory(QStringLiteral("Travel")); // as another process would store it
        // The category went straight into the table with no window taking part, so the notice is
        // sent by hand to make the open list read again.
        RefreshThreads::current().notifyAll();
        QTRY_COMPARE(browse->list()->topLevelItemCount(), 3);
        // The new row must not cost the user the highlight, which stays on the category it was on.
        QCOMPARE(browse->highlighted().category.clippedText(), QStringLiteral("Sport"));
    }

    // Of the four locations News owns three, so deleting it leaves one. A category without
    // locations gets the general question, and deleting it leaves all four.
    void deleteFromTheListAsksFirst_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("locationsLeft");
        const QString withLocations =
            QStringLiteral("Delete the category \"News\" and its 3 locations?");
        QTest::newRow("with locations, Yes") << "News" << true << withLocations << 1;
        QTest::newRow("with locations, No") << "News" << false << withLocations << 4;
        const QString plain =
            QStringLiteral("Are you sure you want to delete the highlighted record?");
        QTest::newRow("empty, Yes") << "Empty" << true << plain << 4;
        QTest::newRow("empty, No") << "Empty" << false << plain << 4;
    }
    void deleteFromTheListAsksFirst()
    {
        QFETCH(QString, category);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(int, locationsLeft);
        // Stored for all the rows, so the list starts with three categories and a Yes brings it to
        // two.
        world->addCategory(QStringLiteral("Empty"));
        BrowseCORVAL locations;
        showActive(&locations);
        auto browse = openBrowse(category);
        world->prompter.answers << (yes ? Yes : No);
        QTest::mouseClick(named(browse.get(), "delete"), Qt::LeftButton);
        // value(0) gives a default Prompt if none was shown, so the comparison fails instead of
        // reading beyond the list.
        QCOMPARE(world->prompter.shown.value(0).caption, QStringLiteral("Confirm Delete"));
        QCOMPARE(world->prompter.shown.value(0).text, question);
        QCOMPARE(world->prompter.shown.value(0).defaultButton, No);
        QCOMPARE(browse->list()->topLevelItemCount(), yes ? 2 : 3);
        QCOMPARE(world->store.locations.records(), locationsLeft);
        // The piece belongs to News, so it goes only when News itself is deleted. Deleting "Empty"
        // leaves it alone.
        QCOMPARE(world->store.catHtml.records(), yes && category == "News" ? 0 : 1);
        QTRY_COMPARE(locations.list()->model()->rowCount(), locationsLeft);
        locations.close();
    }

    // A name of 50 characters beyond the basic plane fits the form whole, and changing only
    // the description leaves it as it was.
    void formHoldsFiftyCharactersOfAnyPlane()
    {
        // One character made of two UTF-16 units, so the name of fifty has a length of 100 in
        // QString. A limit counted in units would cut it in half.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        QString fifty;
        for (int i = 0; i < 50; ++i)
            fifty += emoji;
        world->addCategory(fifty);
        auto form = openForm(fifty);
        QCOMPARE(form->name()->text(), fifty);
        // Moves the cursor to the end without selecting, so that the next character would be added
        // and not replace the name.
        form->name()->end(false);
        typeCharacter(form->name(), emoji); // the 51st is refused
        QCOMPARE(form->name()->text(), fifty);
        QTest::keyClicks(form->description()->editor(), QStringLiteral("Faces"));
        QTest::mouseClick(button(form.get(), QStringLiteral("&OK")), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(shownTexts(world->prompter.shown), QStringList());
        QCOMPARE(storedCategory(fifty).category.clippedText(), fifty);
        QCOMPARE(storedCategory(fifty).description.clippedText(), QStringLiteral("Faces"));

        // A new one typed character by character takes 50 of them.
        auto added = openForm();
        for (int i = 0; i < 51; ++i)
            typeCharacter(added->name(), QString::fromUcs4(U"\U0001F680"));
        // toUcs4 counts whole characters, where size() would give 100. Of the 51 typed, the last
        // must have been dropped.
        QCOMPARE(added->name()->text().toUcs4().size(), 50);
    }

    void formNamesAreTrimmedAndRefuseControlCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("blanks around") << "  Travel  "
                                       << "Travel";
        // The name is trimmed before the check for duplicates, so it clashes with the stored
        // Sport, case ignored.
        QTest::newRow("blanks around a taken name") << " sport "
                                                    << "";
        QTest::newRow("tab") << "Tra\tvel"
                             << "";
        QTest::newRow("escape") << "Tra\x1bvel"
                                << "";
    }
    // Renames News to the typed text. The category, its locations and its HTML piece must all
    // change together, or nothing may change.
    void formNamesAreTrimmedAndRefuseControlCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        auto form = openForm(QStringLiteral("News"));
        form->name()->setText(typed); // as pasted
        QTest::mouseClick(button(form.get(), QStringLiteral("&OK")), Qt::LeftButton);
        // An empty expected name stands for a refusal, in which case the form stays open and one
        // prompt is shown.
        QCOMPARE(form->isVisible(), stored.isEmpty());
        // "Travel" sorts behind "Sport", so the renamed category moves to the second place.
        QCOMPARE(categoryNames(world->store), stored.isEmpty() ? QStringList({"News", "Sport"})
                                                               : QStringList({"Sport", stored}));
        QCOMPARE(world->prompter.shown.size(), stored.isEmpty() ? 1 : 0);
        if (!stored.isEmpty()) {
            QCOMPARE(locationCategories(), QStringList({stored, stored, stored, "Sport"}));
            QCOMPARE(htmlPiecesOf(stored).size(), size_t(1));
        }
    }

    // Another process deletes the category while its piece is being edited: the save is
    // refused as a location's is, and no piece is left without its category.
    void pieceOfADeletedCategoryIsRefused_data()
    {
        QTest::addColumn<int>("request");
        QTest::newRow("new piece") << int(InsertRecord);
        QTest::newRow("changed piece") << int(ChangeRecord);
    }
    void pieceOfADeletedCategoryIsRefused()
    {
        QFETCH(int, request);
        // The changed piece has to be in the shared record before the form is made. A new piece
        // needs just the category name passed below.
        if (request == ChangeRecord)
            world->store.catHtml.record = htmlPiecesOf(QStringLiteral("News")).at(0);
        auto piece =
            std::make_unique<UpdateCatHTML>(nullptr, Request(request), QStringLiteral("News"));
        showActive(piece.get());
        {
            // A second store on the same folder, confined to this block so that it is closed again
            // before the form tries to save.
            DataStore other(world->folders.data()); // as the command line tool would
            QVERIFY(other.categories.open() == NoError);
            CategoryRecord news;
            QCOMPARE(
                other.categories.get(CategoriesTable::K_Category, storedCategory("News"), news),
                NoError);
            // Takes the locations and the HTML piece of News along. The fixture's store and the
            // open form have no part in it.
            QCOMPARE(other.categories.removeWithChildren(news), NoError);
        }
        QTest::keyClicks(piece->html()->editor(), QStringLiteral("<hr>"));
        QTest::mouseClick(button<QRadioButton>(piece.get(), QStringLiteral("&After Category")),
                          Qt::LeftButton);
        QTest::mouseClick(button(piece.get(), QStringLiteral("&OK")), Qt::LeftButton);
        QVERIFY(piece->isVisible());
        QCOMPARE(shownTexts(world->prompter.shown),
                 QStringList({"The value of Category must be found in the Categories file."}));
        // The old piece went with its category, and the refused form must not have put one back.
        QCOMPARE(world->store.catHtml.records(), 0);
    }

    void formRefusesAMissingOrTakenName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::newRow("only blanks") << "   "
                                     << "Missing Information"
                                     << "\"Category\" must be entered.";
        QTest::newRow("taken in another case")
            << "sport"
            << "Duplicate Key Error"
            << "Adding this record creates a duplicate entry for the key: Category";
    }
    // Tries to rename News to a name that cannot be taken and checks that the form stays open with
    // its data and the store as they were.
    void formRefusesAMissingOrTakenName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        auto form = openForm(QStringLiteral("News"));
        // The form opens with "News" in the field, and the typed text would otherwise be added to
        // it.
        form->name()->clear();
        QTest::keyClicks(form->name(), typed);
        // The locations tab is in front when OK is pressed, so the check of the name must work
        // from there too. Its three rows are still expected after the refusal.
        form->tabs()->setCurrentIndex(2);
        QTest::mouseClick(button(form.get(), QStringLiteral("&OK")), Qt::LeftButton);
        QCOMPARE(world->prompter.shown.value(0).caption, caption);
        QCOMPARE(world->prompter.shown.value(0).text, message);
        QVERIFY(form->isVisible());
        QCOMPARE(categoryNames(world->store), QStringList({"News", "Sport"}));
        QCOMPARE(form->locationList()->model()->rowCount(), 3);
    }

    void newCategoryTakesALocationFromItsTab_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("then OK") << true;
        QTest::newRow("then Cancel") << false;
    }
    void newCategoryTakesALocationFromItsTab()
    {
        QFETCH(bool, ok);
        auto form = openForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("New Category"));
        QCOMPARE(form->htmlList()->topLevelItemCount(), 0);
        QCOMPARE(form->locationList()->model()->rowCount(), 0);
        // With no location in the list there is nothing to change. The button must come on once
        // the first one is added.
        QVERIFY(!named(form.get(), "locationchange")->isEnabled());
        QTest::keyClicks(form->name(), QStringLiteral("Travel"));
        form->tabs()->setCurrentIndex(2);
        QCOMPARE(QApplication::focusWidget(), form->locationList());
        QString offeredCategory;
        // This is the location form, opened from within the category form. The category it offers
        // is compared later with the name typed so far, which the user has not confirmed with OK.
        onNextDialog([&offeredCategory](QDialog* location) {
            offeredCategory = location->findChild<QComboBox*>()->currentText();
            // Reaches the edit field through its label's buddy, the widget that the label's
            // shortcut focuses.
            for (QLabel* label : location->findChildren<QLabel*>())
                if (label->text() == QLatin1String("&Location:"))
                    qobject_cast<QLineEdit*>(label->buddy())
                        ->setText(QStringLiteral("http://trip.example/"));
            QTest::mouseClick(button(location, QStringLiteral("&OK")), Qt::LeftButton);
        });
        QTest::mouseClick(named(form.get(), "locationinsert"), Qt::LeftButton);
        QCOMPARE(offeredCategory, QStringLiteral("Travel"));
        QCOMPARE(form->locationList()->model()->rowCount(), 1);
        QVERIFY(named(form.get(), "locationchange")->isEnabled());

        // The category was stored for its location; OK writes it again, Cancel keeps it.
        QTest::keyClicks(form->description()->editor(), QStringLiteral("Trips"));
        QTest::mouseClick(button(form.get(), ok ? QStringLiteral("&OK") : QStringLiteral("Cancel")),
                          Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(shownTexts(world->prompter.shown), QStringList());
        QCOMPARE(categoryNames(world->store), QStringList({"News", "Sport", "Travel"}));
        // The description is typed after the category was stored, so on Cancel the stored record
        // still has an empty one.
        QCOMPARE(storedCategory(QStringLiteral("Travel")).description.clippedText(),
                 ok ? QStringLiteral("Trips") : QString());
        LocationRecord probe;
        probe.location = QStringLiteral("http://trip.example/");
        QCOMPARE(world->store.locations.find(LocationsTable::K_Location, probe)
                     .value_or(LocationRecord())
                     .category.clippedText(),
                 QStringLiteral("Travel"));
    }

    void tabsFocusTheirLists()
    {
        auto form = openForm(QStringLiteral("News"));
        // The second tab is chosen first because the form opens on the first, and setting a
        // current index again signals no change. The first tab is therefore checked last.
        form->tabs()->setCurrentIndex(1);
        QCOMPARE(QApplication::focusWidget(), form->htmlList());
        form->tabs()->setCurrentIndex(2);
        QCOMPARE(QApplication::focusWidget(), form->locationList());
        form->tabs()->setCurrentIndex(0);
        QCOMPARE(QApplication::focusWidget(), form->description()->editor());
    }

    void htmlFormStartsBeforeCategoryAndRefusesASecondOfAType()
    {
        // A category without pieces, so that the first one added cannot clash with the piece init
        // stores for News.
        world->addCategory(QStringLiteral("Empty"));
        auto piece =
            std::make_unique<UpdateCatHTML>(nullptr, InsertRecord, QStringLiteral("Empty"));
        showActive(piece.get());
        QCOMPARE(piece->windowTitle(), QStringLiteral("New HTML"));
        QStringList options;
        QString checked;
        for (QRadioButton* option : piece->findChildren<QRadioButton*>()) {
            options << option->text();
            if (option->isChecked())
                checked = option->text();
        }
        // The options are compared in the order findChildren gives them, so adding or moving a
        // button in the form means changing this list.
        QCOMPARE(options,
                 QStringList({"&Replace Title", "&Before Category", "Before &Category Title",
                              "After Category &Title", "&After Category"}));
        QCOMPARE(checked, QStringLiteral("&Before Category"));
        QCOMPARE(named<QLabel>(piece.get(), "hint")->text(),
                 QStringLiteral("Enter or Paste your\nHTML code here ->"));
        QTest::keyClicks(piece->html()->editor(), QStringLiteral("<hr>"));
        QTest::mouseClick(button(piece.get(), QStringLiteral("&OK")), Qt::LeftButton);
        QVERIFY(!piece->isVisible());
        QCOMPARE(htmlPiecesOf(QStringLiteral("Empty")).at(0).htmlToAdd.clippedText(),
                 QStringLiteral("<hr>"));

        // A second "Before Category" piece: the message, and the form stays open.
        auto again =
            std::make_unique<UpdateCatHTML>(nullptr, InsertRecord, QStringLiteral("Empty"));
        showActive(again.get());
        // Nothing is altered before OK. The form starts on "Before Category" again, and the
        // category together with that choice is already a stored key.
        QTest::mouseClick(button(again.get(), QStringLiteral("&OK")), Qt::LeftButton);
        QVERIFY(again->isVisible());
        QCOMPARE(shownTexts(world->prompter.shown),
                 QStringList({"Adding this record creates a duplicate entry for the key: "
                              "Category - Add HTML"}));
        // Another position gives another key, so the same form can now be saved and the category
        // has two pieces.
        QTest::mouseClick(button<QRadioButton>(again.get(), QStringLiteral("&After Category")),
                          Qt::LeftButton);
        QTest::mouseClick(button(again.get(), QStringLiteral("&OK")), Qt::LeftButton);
        QVERIFY(!again->isVisible());
        QCOMPARE(htmlPiecesOf(QStringLiteral("Empty")).size(), size_t(2));
    }

    void memoRefusesTextBeyondItsLimit_data()
    {
        QTest::addColumn<int>("length");   // of the text at the start
        QTest::addColumn<int>("selected"); // characters selected at its end
        QTest::addColumn<bool>("paste");   // else typed
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("after");
        QTest::newRow("typed up to the limit") << 996 << 0 << false << "abcd" << 1000;
        // 998 characters leave room for two: "ab" is taken, "cd" is dropped and the text ends at
        // 1000.
        QTest::newRow("typed beyond it") << 998 << 0 << false << "abcd" << 1000;
        QTest::newRow("line break at the limit") << 1000 << 0 << false << "\n" << 1000;
        QTest::newRow("paste that fits") << 990 << 0 << true << "0123456789" << 1000;
        // 995 + 10 would make 1005. A paste is not cut to fit as typing is, so the text stays at
        // 995.
        QTest::newRow("paste beyond: refused whole") << 995 << 0 << true << "0123456789" << 995;
        // The ten selected characters give way first: 1000 - 10 + 5 = 995, so the paste fits
        // although the memo was full.
        QTest::newRow("paste over a selection") << 1000 << 10 << true << "abcde" << 995;
    }
    void memoRefusesTextBeyondItsLimit()
    {
        QFETCH(int, length);
        QFETCH(int, selected);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(int, after);
        MemoEdit memo(1000);
        showActive(&memo);
        memo.setText(QString(length, QLatin1Char('x')));
        QTextCursor cursor = memo.editor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        // Moving left with the anchor kept selects that many characters at the end. With 0 the
        // cursor just stays at the end.
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, selected);
        memo.editor()->setTextCursor(cursor);
        if (paste) {
            QApplication::clipboard()->setText(input);
            memo.editor()->paste();
        } else if (input == QLatin1String("\n")) {
            // A line break is sent as the Return key, since that is how a user types one, and it
            // counts as a character against the limit.
            QTest::keyClick(memo.editor(), Qt::Key_Return);
        } else {
            QTest::keyClicks(memo.editor(), input);
        }
        QCOMPARE(memo.used(), after);
        QVERIFY(memo.counter()->text().startsWith(QStringLiteral("%1 of 1000").arg(after)));
    }

    void formsOpenWhereTheyWereLeft()
    {
        // run edits the piece in the shared record, so it is loaded before the first round.
        world->store.catHtml.record = htmlPiecesOf(QStringLiteral("News")).at(0);
        const QRect placed(70, 80, 520, 330);
        for (int round = 0; round < 2; ++round) {
            QRect shown;
            // Set again in each round and before run, which returns once the form is closed. The
            // geometry is read before it is changed, so it is the place where the form opened.
            onNextDialog([&](QDialog* form) {
                shown = form->geometry();
                form->setGeometry(placed);
                QTest::mouseClick(button(form, QStringLiteral("&OK")), Qt::LeftButton);
            });
            QCOMPARE(UpdateCatHTML::run(nullptr, ChangeRecord, QStringLiteral("News")),
                     RequestCompleted);
            // In the first round nothing has been remembered yet, so the place is compared only
            // when the form opens for the second time.
            if (round == 1)
                QCOMPARE(shown, placed);
        }
    }

    void locationsForTheCategoryListsOnlyItsOwn()
    {
        auto browse = openBrowse(QStringLiteral("News"));
        // Filled while the dialog is open and compared after it has closed, so a mismatch fails
        // the test itself and not just the callback.
        QStringList rows;
        QStringList headings;
        onNextDialog([&](QDialog* dialog) {
            auto* window = qobject_cast<BrowseURL_K_Category*>(dialog);
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Browse Location by Category"));
            LocationListView* list = window->list();
            // Asks the view which columns it shows, so the headings are checked in the order given
            // there and hidden columns are left out.
            for (int column : list->shownColumns())
                headings << list->model()->headerData(column, Qt::Horizontal).toString();
            for (int row = 0; row < list->model()->rowCount(); ++row)
                rows
                    << list->model()->index(row, LocationListModel::RatingColumn).data().toString();
            // The dialog has to be closed here, or the click that opened it would not return.
            QTest::mouseClick(button(window, QStringLiteral("Cl&ose")), Qt::LeftButton);
        });
        QTest::mouseClick(named(browse.get(), "locations"), Qt::LeftButton);
        QCOMPARE(headings,
                 QStringList({"Location", "Description", "Rating", "Keyword", "Category"}));
        // The ratings identify the rows: 0, 1 and 2 are the three News locations, and the one
        // under Sport would add a fourth row.
        QCOMPARE(rows, QStringList({"0", "1", "2"})); // a rating of 0 shows "0"
    }
};

// These tests need a QApplication and a platform on which windows can become active, since
// showActive waits for that.
QTEST_MAIN(TestCategoryWindows)
#include "test_category_windows.moc"

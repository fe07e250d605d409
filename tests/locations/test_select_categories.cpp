/*
 * Tests the window that picks a category from the stored ones. The tests either build the window
 * and inspect its list directly, or call SelectCategories::run, which does not return until the
 * window closes; for these a timer is queued first, and its handler drives the window with keys
 * and clicks from inside run. The store's current category record is shared both ways: its name
 * decides which row is highlighted on opening, and a completed run leaves the pick in it.
 */
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "categories/update_categories.h"
#include "data/prompter.h"
#include "data/store.h"
#include "locations/select_categories.h"
#include "support/form_controls.h"
#include "support/next_dialog.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// Gives the first column of the current row, which holds the category name, or an empty string
// when no row is current.
QString highlighted(QWidget* window)
{
    const QTreeWidgetItem* item = window->findChild<QTreeWidget*>()->currentItem();
    return item ? item->text(0) : QString();
}

} // namespace

class TestSelectCategories : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // The description is derived from the name, so a test can tell that both came from the same
    // record.
    void addCategories(const QStringList& names)
    {
        for (const QString& name : names) {
            CategoryRecord c;
            c.category = name;
            c.description = QStringLiteral("About ") + name;
            QCOMPARE(world->store.categories.add(c), NoError);
        }
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<StoreFixture>();
        // A blank current record leaves no name to open on, so a test that needs a certain
        // starting row sets the name itself.
        world->store.categories.record = CategoryRecord();
    }
    void cleanup() { world.reset(); }

    void emptyTableOnlyCancels()
    {
        // Starts out true so that the check after run fails if the handler never gets to read the
        // button.
        bool selectEnabled = true;
        // A zero timer fires once an event loop runs, here the one of the modal window. It must be
        // queued before run, which blocks until Cancel closes the window.
        QTimer::singleShot(0, [&] {
            QWidget* lookup = QApplication::activeModalWidget();
            QVERIFY(lookup);
            selectEnabled = button(lookup, QStringLiteral("&Select"))->isEnabled();
            QTest::keyClick(lookup->focusWidget(), Qt::Key_Return); // nothing to pick
            QVERIFY(lookup->isVisible());
            QTest::mouseClick(button(lookup, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        QCOMPARE(SelectCategories::run(nullptr, SelectRecord), RequestCancelled);
        QVERIFY(!selectEnabled);
    }

    void listsEveryCategoryByName()
    {
        // Names beginning with an underscore come after the others, and letter case is ignored: by
        // character code _Before All would precede _after all, since B is less than a.
        addCategories({"News", "_after all", "Apple", "_Before All"});
        SelectCategories lookup(nullptr, SelectRecord);
        auto* list = lookup.findChild<QTreeWidget*>();
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        QCOMPARE(names, QStringList({"Apple", "News", "_after all", "_Before All"}));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("About News"));
        QCOMPARE(lookup.windowTitle(), QStringLiteral("Select Category"));
    }

    void opensOnTheCurrentCategoryOrTheNextOne_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("highlight");
        QTest::newRow("blank") << ""
                               << "apple";
        QTest::newRow("stored, other case") << "BERRY"
                                            << "berry";
        // c falls between berry and Damson, so the next name is taken; zzz has no next name and
        // gets the last row.
        QTest::newRow("missing") << "c"
                                 << "Damson";
        QTest::newRow("after the last") << "zzz"
                                        << "Damson";
    }
    void opensOnTheCurrentCategoryOrTheNextOne()
    {
        QFETCH(QString, current);
        QFETCH(QString, highlight);
        addCategories({"apple", "Banana", "berry", "Damson"});
        world->store.categories.record.category = current;
        SelectCategories lookup(nullptr, SelectRecord);
        QCOMPARE(highlighted(&lookup), highlight);
    }

    void oneLetterLocatesInAnyCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("highlight");
        QTest::newRow("lower") << "b"
                               << "Banana";
        QTest::newRow("upper") << "A"
                               << "apple";
        // The letters are not joined into a prefix: b moves to Banana and d then moves on to
        // Damson, though no name begins with bd.
        QTest::newRow("each letter on its own") << "bd"
                                                << "Damson";
        QTest::newRow("no such letter") << "x"
                                        << "apple";
        QTest::newRow("special") << "_"
                                 << "_before all";
    }
    void oneLetterLocatesInAnyCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, highlight);
        addCategories({"apple", "Banana", "berry", "Damson", "_before all"});
        world->store.categories.record.category = QStringLiteral("apple");
        SelectCategories lookup(nullptr, SelectRecord);
        lookup.show();
        QTest::keyClicks(lookup.findChild<QTreeWidget*>(), typed);
        QCOMPARE(highlighted(&lookup), highlight);
    }

    void enterReturnsThePick_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");
        QTest::newRow("category") << "n"
                                  << "News";
        QTest::newRow("special category") << "_"
                                          << "_after all";
    }
    void enterReturnsThePick()
    {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        // Sorted, these are Apple, News, _after all. The blank current record opens on Apple, so
        // neither expected pick can come from pressing Enter without moving.
        addCategories({"News", "_after all", "Apple"});
        QTimer::singleShot(0, [&] {
            QWidget* list = QApplication::activeModalWidget()->findChild<QTreeWidget*>();
            QTest::keyClicks(list, typed);
            QTest::keyClick(list, Qt::Key_Return);
            if (list->isVisible()) // no pick: end the test instead of waiting
                QTest::keyClick(list, Qt::Key_Escape);
        });
        QCOMPARE(SelectCategories::run(nullptr, SelectRecord), RequestCompleted);
        QCOMPARE(world->store.categories.record.category.clippedText(), picked);
        QCOMPARE(world->store.categories.record.description.clippedText(),
                 QStringLiteral("About ") + picked);
    }

    void doubleClickReturnsThePick()
    {
        addCategories({"News", "Apple"});
        QTimer::singleShot(0, [&] {
            QWidget* lookup = QApplication::activeModalWidget();
            // The clicks are aimed at a position in the list, so the window must be on screen
            // before the row's rectangle is asked for.
            QVERIFY(QTest::qWaitForWindowExposed(lookup));
            auto* list = lookup->findChild<QTreeWidget*>();
            // Row 1 is News, as the list is ordered by name and not by order of adding.
            const QRect row = list->visualItemRect(list->topLevelItem(1));
            // A double-click as the window system delivers it: a click, then the second press.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
            if (lookup->isVisible()) // no pick: end the test instead of waiting
                QTest::keyClick(lookup, Qt::Key_Escape);
        });
        QCOMPARE(SelectCategories::run(nullptr, SelectRecord), RequestCompleted);
        QCOMPARE(world->store.categories.record.category.clippedText(), QStringLiteral("News"));
    }

    // A new store has no category: New or Insert opens the category form, and the category
    // it adds is highlighted, ready to be picked with Enter. A cancelled form adds none.
    void newAddsAndHighlightsACategory_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("saved");
        QTest::newRow("New button") << false << true;
        QTest::newRow("Insert key") << true << true;
        QTest::newRow("form cancelled") << false << false;
    }
    void newAddsAndHighlightsACategory()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, saved);
        // The other two cases start with an empty table, where Enter would pick nothing unless the
        // form added a category.
        if (!saved) // something to pick after all
            addCategories({"News"});
        QString formTitle;
        QString shown;
        bool selectEnabled = false;
        QTimer::singleShot(0, [&] {
            QWidget* lookup = QApplication::activeModalWidget();
            auto* list = lookup->findChild<QTreeWidget*>();
            // Set before the key or click, because opening the form blocks there until the form
            // closes; the handler runs inside that wait, types the name and ends the form.
            onNextDialog([&](QDialog* form) {
                formTitle = form->windowTitle();
                QTest::keyClicks(static_cast<UpdateCategories*>(form)->name(),
                                 QStringLiteral("Reading"));
                QTest::mouseClick(
                    button(form, saved ? QStringLiteral("&OK") : QStringLiteral("Cancel")),
                    Qt::LeftButton);
            });
            if (byKey)
                QTest::keyClick(list, Qt::Key_Insert);
            else
                QTest::mouseClick(button(lookup, QStringLiteral("&New")), Qt::LeftButton);
            // Read before Enter closes the window, while its list still shows what the form led
            // to.
            shown = highlighted(lookup);
            selectEnabled = button(lookup, QStringLiteral("&Select"))->isEnabled();
            QTest::keyClick(list, Qt::Key_Return);
            if (lookup->isVisible())
                QTest::keyClick(lookup, Qt::Key_Escape);
        });
        QCOMPARE(SelectCategories::run(nullptr, SelectRecord), RequestCompleted);
        QCOMPARE(formTitle, QStringLiteral("New Category"));
        const QString expected = saved ? QStringLiteral("Reading") : QStringLiteral("News");
        QCOMPARE(shown, expected);
        QVERIFY(selectEnabled);
        QCOMPARE(world->store.categories.record.category.clippedText(), expected);
        // Reading is typed into the cancelled form too, so this shows that Cancel stores nothing.
        QCOMPARE(world->store.categories.exists(QStringLiteral("Reading")), saved);
    }
};

// The windows are widgets and need the QApplication that QTEST_MAIN makes; QTEST_GUILESS_MAIN
// makes only a QCoreApplication.
QTEST_MAIN(TestSelectCategories)
#include "test_select_categories.moc"

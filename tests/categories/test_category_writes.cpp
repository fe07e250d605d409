/*
 * Exercises saving and deleting categories and their HTML pieces against a store built anew for
 * each test and data row. A test calls the write function, then reads the store back to see which
 * names, locations and pieces it holds, which prompts were shown and how many refresh notices
 * arrived. Successful writes must carry the dependent rows along, while refused ones must leave
 * them as they were. The fixture must exist before the listener is registered, and the listener is
 * removed before the fixture goes.
 */
#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include "categories/cat_html_pieces.h"
#include "categories/category_writes.h"
#include "category_names.h"
#include "data/browse_registry.h"
#include "data/events.h"
#include "data/store.h"
#include "support/refresh_listener.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// The exact prompt text expected when a rename or an insert meets a category name already in use.
const QString duplicateCategory =
    QStringLiteral("Adding this record creates a duplicate entry for the key: Category");

// Builds a piece without storing it, so the caller chooses between a direct table add and
// saveHtmlPiece. The HTML is derived from the type: "Before Category" gives "<p>Before
// Category</p>".
CatHtmlRecord piece(const QString& category, const QString& type)
{
    CatHtmlRecord p = newHtmlPiece(category);
    p.typeOfHtml = type;
    p.htmlToAdd = QStringLiteral("<p>") + type + QStringLiteral("</p>");
    return p;
}

} // namespace

class TestCategoryWrites : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    // Lives as long as the test object, across all tests, so init has to zero its count each time.
    RefreshListener listener;
    CategoryRecord news;

    // Counts by walking the whole table and comparing text exactly. After a rename from "News" to
    // "NEWS", rows left under the old spelling would therefore not be counted as moved.
    int locationsIn(const QString& category)
    {
        int count = 0;
        auto cursor = world->store.locations.read(LocationsTable::K_Location);
        LocationRecord r;
        while (cursor.next(r))
            count += r.category.str() == category; // the exact text, letter case included
        return count;
    }
    // Delivers the events queued for the listener by hand, since no event loop runs during a test.
    // Read without this, the count could miss notices still waiting in the queue.
    int noticesAfterEvents()
    {
        QCoreApplication::sendPostedEvents(&listener);
        return listener.notices;
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<StoreFixture>();
        news = world->addCategory(QStringLiteral("News"));
        world->addCategory(QStringLiteral("Sport"));
        for (int i = 0; i < 20; ++i)
            world->addLocation(QStringLiteral("http://news%1.example/").arg(i), news.category);
        world->addLocation(QStringLiteral("http://sport.example/"), QStringLiteral("Sport"));
        for (const char* type : {"Before Category", "After Category"}) {
            CatHtmlRecord p = piece(QStringLiteral("News"), QLatin1String(type));
            QCOMPARE(world->store.catHtml.add(p), NoError);
        }
        // Pieces kept under names no category has.
        CatHtmlRecord ghost = piece(QStringLiteral("Ghost"), QStringLiteral("Before Category"));
        CatHtmlRecord shade = piece(QStringLiteral("Shade"), QStringLiteral("Replace Title"));
        QCOMPARE(world->store.catHtml.add(ghost), NoError);
        QCOMPARE(world->store.catHtml.add(shade), NoError);
        // Registered only after the setup writes. The flush and reset that follow make a test's
        // count start at zero.
        RefreshThreads::current().add(&listener);
        QCoreApplication::sendPostedEvents(&listener);
        listener.notices = 0;
    }
    void cleanup()
    {
        RefreshThreads::current().remove(&listener);
        world.reset();
    }

    // Each row starts from News with 20 locations and two pieces, Before Category and After
    // Category.
    void renameCarriesOrChangesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused, nothing changed
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pieces"); // of the category afterwards

        QTest::newRow("new name") << "World"
                                  << "World" << QString() << 2;
        QTest::newRow("letter case only") << "NEWS"
                                          << "NEWS" << QString() << 2;
        // Sixty characters go in and the first fifty are expected back, with no prompt: an
        // overlong name is shortened, not refused.
        QTest::newRow("longer than the field: cut")
            << QString(60, QLatin1Char('x')) << QString(50, QLatin1Char('x')) << QString() << 2;
        QTest::newRow("quotes and SQL stored as typed")
            << "O'Brien \"Q\"; DROP TABLE Categories;--"
            << "O'Brien \"Q\"; DROP TABLE Categories;--" << QString() << 2;
        // Shade already holds a Replace Title piece, which News lacks, so the two sets merge: 2 +
        // 1 = 3.
        QTest::newRow("pieces only under the name, other types: they join")
            << "Shade"
            << "Shade" << QString() << 3;
        QTest::newRow("another category's name in another case")
            << "sPORT" << QString() << duplicateCategory << 2;
        // Ghost holds a Before Category piece and so does News, so merging would give one name the
        // same type twice. The name matches despite its letter case, and the message repeats it as
        // typed.
        QTest::newRow("pieces only under the name, same type")
            << "ghost" << QString()
            << "HTML of the same type is already stored for the name \"ghost\". Remove it "
               "first; the category keeps its name."
            << 2;
    }
    void renameCarriesOrChangesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(int, pieces);
        // Edits a copy, so news keeps the record as init stored it.
        CategoryRecord changed = news;
        changed.category = typed;
        const ErrorCode code = saveCategory(ChangeRecord, changed);

        const QString name = stored.isEmpty() ? QStringLiteral("News") : stored;
        QCOMPARE(code == NoError, !stored.isEmpty());
        // Also guards the next check: a failed QCOMPARE leaves the function, so last() is not
        // reached on an empty list.
        QCOMPARE(world->prompter.shown.isEmpty(), message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(world->prompter.shown.last().text, message);
        QVERIFY(categoryNames(world->store).contains(name));
        // Still two categories, so the rename neither added a second record nor lost one.
        QCOMPARE(categoryNames(world->store).size(), 2);
        QCOMPARE(locationsIn(name), 20);
        QCOMPARE(locationsIn(QStringLiteral("Sport")), 1);
        QCOMPARE(int(htmlPiecesOf(name).size()), pieces);
        if (name != QStringLiteral("News"))
            QCOMPARE(locationsIn(QStringLiteral("News")), 0);
        // One notice for the whole rename, although 20 locations and the pieces change with it; a
        // refusal sends none.
        QCOMPARE(noticesAfterEvents(), code == NoError ? 1 : 0);
    }

    void newCategoryOfATakenNameIsRefused()
    {
        CategoryRecord c;
        c.category = QStringLiteral("news");
        // "news" differs from the stored "News" only in letter case and still counts as taken. The
        // same record is then reused with a free name.
        QCOMPARE(saveCategory(InsertRecord, c), DuplicateKeyError);
        QCOMPARE(world->prompter.shown.value(0).text, duplicateCategory);
        c.category = QStringLiteral("Weather");
        QCOMPARE(saveCategory(InsertRecord, c), NoError);
        QVERIFY(c.id != 0);
        QCOMPARE(categoryNames(world->store), QStringList({"News", "Sport", "Weather"}));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        // The answer is queued before the call because deleteCategory asks while it runs.
        world->prompter.answers << (yes ? Yes : No);
        QCOMPARE(deleteCategory(news), yes);
        QCOMPARE(world->prompter.shown.value(0).caption, QStringLiteral("Confirm Delete"));
        QCOMPARE(categoryNames(world->store).contains(QStringLiteral("News")), !yes);
        QCOMPARE(locationsIn(QStringLiteral("News")), yes ? 0 : 20);
        QCOMPARE(int(htmlPiecesOf(QStringLiteral("News")).size()), yes ? 0 : 2);
        QCOMPARE(locationsIn(QStringLiteral("Sport")), 1);
        // Pieces under another name stay, even though no category is called Ghost.
        QCOMPARE(int(htmlPiecesOf(QStringLiteral("Ghost")).size()), 1);
        QCOMPARE(noticesAfterEvents(), yes ? 1 : 0);
    }

    void eachTypeOnceACategory()
    {
        world->addCategory(QStringLiteral("Empty"));
        for (const HtmlType& type : htmlTypes()) {
            CatHtmlRecord p = piece(QStringLiteral("Empty"), QLatin1String(type.value));
            QCOMPARE(saveHtmlPiece(InsertRecord, p), NoError);
        }
        for (const HtmlType& type : htmlTypes()) {
            // The upper-case name must match the pieces stored under "Empty", so each of the five
            // types is refused once, giving the five prompts counted below.
            CatHtmlRecord again = piece(QStringLiteral("EMPTY"), QLatin1String(type.value));
            QCOMPARE(saveHtmlPiece(InsertRecord, again), DuplicateKeyError);
        }
        QCOMPARE(world->prompter.shown.size(), 5);
        QCOMPARE(
            world->prompter.shown.last().text,
            QStringLiteral(
                "Adding this record creates a duplicate entry for the key: Category - Add HTML"));
        QStringList types;
        for (const CatHtmlRecord& p : htmlPiecesOf(QStringLiteral("Empty")))
            types << p.typeOfHtml.clippedText();
        QCOMPARE(types, QStringList({"After Category", "After Category Title", "Before Category",
                                     "Before Category Title", "Replace Title"}));

        // Changing a piece to a type the category has is refused the same way.
        CatHtmlRecord before = htmlPiecesOf(QStringLiteral("News")).at(1);
        before.typeOfHtml = QStringLiteral("after category");
        QCOMPARE(saveHtmlPiece(ChangeRecord, before), DuplicateKeyError);
        QCOMPARE(htmlPiecesOf(QStringLiteral("News")).at(1).typeOfHtml.clippedText(),
                 QStringLiteral("Before Category"));
    }

    void typesAreNamedInAnyCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::newRow("as written") << "After Category Title"
                                    << "After Category Title";
        QTest::newRow("other case, trailing blanks") << "replace TITLE  "
                                                     << "Replace Title";
        // The start of a valid type is not enough; an unknown text yields an empty string.
        QTest::newRow("none of the five") << "Before"
                                          << "";
    }
    void typesAreNamedInAnyCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QCOMPARE(htmlTypeNamed(text), type);
    }
};

// Supplies a main with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCategoryWrites)
#include "test_category_writes.moc"

/*
 * Checks the list model that shows locations in a tab's or a heading's order, reading a small
 * table whole and a large one through a window of rows. Five samples give results short enough to
 * write out, and filler locations push the table past the paging limit. Each test adds its records
 * first, then builds a model over the table, sets a tab order and lays a heading order, filters or
 * a find text over it. The model keeps reading from the table, so the fixture must outlive it.
 */
#include <memory>
#include <random>

#include <QFile>
#include <QMimeData>
#include <QTest>

#include "data/sql_filter.h"
#include "locations/list_export.h"
#include "locations/location_list_model.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// The values index the orders returned by browseTabOrders, so they must stay in the same sequence
// as that result.
enum Tab { DescriptionTab, LocationTab, CategoryTab, RatingTab, KeywordTab };

// Turns a field's label into the index that the table's filters and read orders work with.
int field(const char* label)
{
    return locationsLayout().fieldIndex(QString::fromLatin1(label));
}

// One location in plain literals. addSamples converts it to a record; fields not named here keep
// their defaults.
struct Sample {
    const char* location;
    const char* description;
    const char* category;
    int rating;
    const char* keyword;
};

// Few enough to read whole; every order puts them differently.
const Sample samples[] = {
    {"http://c.example/", "Cooking", "Home", 3, "food"},
    {"http://a.example/", "Weather", "News", 10, "sky"},
    {"http://d.example/", "apples", "Home", 1, "food"},
    {"http://b.example/", "Daily paper", "News", 3, "Paper"},
    {"http://e.example/", "Bicycles", "Home", 0, ""},
};

} // namespace

class TestLocationListModel : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> fixture;

    LocationsTable& locations() { return fixture->store.locations; }
    void addSamples()
    {
        for (const Sample& s : samples) {
            LocationRecord r;
            r.location = QString::fromLatin1(s.location);
            r.description = QString::fromLatin1(s.description);
            r.category = QString::fromLatin1(s.category);
            r.rating = static_cast<Rating>(s.rating);
            r.keyword = QString::fromLatin1(s.keyword);
            // A failed check in a helper leaves the helper only, so the calling test runs on and
            // its own checks may fail as well.
            QCOMPARE(locations().add(r), NoError);
        }
    }
    // `n` more locations in category "Filler", sorting after the samples in every order.
    void addFiller(int n)
    {
        // The adds run between stream and flush as one batch, and flush must succeed before a test
        // reads the filler back.
        QVERIFY(locations().stream());
        for (int i = 0; i < n; ++i) {
            LocationRecord r;
            r.location = QStringLiteral("http://zz%1.example/").arg(i, 4, 10, QLatin1Char('0'));
            // The descriptions repeat after 37 records, so the large lists contain ties that an
            // order has to settle the same way on each read.
            r.description = QStringLiteral("zz filler %1").arg(i % 37);
            r.category = QStringLiteral("Filler");
            r.keyword = QStringLiteral("zz");
            // Each third record gets rating 0 and the others 2. With 900 fillers that makes 600
            // with rating 2, a value that no sample has.
            r.rating = static_cast<Rating>(i % 3 == 0 ? 0 : 2);
            QCOMPARE(locations().add(r), NoError);
        }
        QVERIFY(locations().flush());
    }
    static QStringList column(const LocationListModel& model, int col, int rows = -1)
    {
        QStringList out;
        // A negative row count asks for the whole list, and a larger one than the list has is cut
        // down to its length.
        const int n = rows < 0 ? model.rowCount() : std::min(rows, model.rowCount());
        for (int row = 0; row < n; ++row)
            out << model.index(row, col).data().toString();
        return out;
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void cellShows_data();
    void cellShows();
    void readWholeUpToThreeHundred_data();
    void readWholeUpToThreeHundred();
    void pagedRowsFollowTheOrder_data();
    void pagedRowsFollowTheOrder();
    void tabOrders_data();
    void tabOrders();
    void headingOrderKeepsTheRange();
    void locator_data();
    void locator();
    void filtersJoinAndOutliveTheOrder();
    void rowOfLocation();
    void findNarrowsTheList_data();
    void findNarrowsTheList();
    void findFollowsTheTable();
    void dragCarriesTheAddress();
    void exportWritesEveryRow();
};

void TestLocationListModel::init()
{
    fixture = std::make_unique<StoreFixture>();
    for (const char* name : {"Home", "News", "Filler"})
        fixture->addCategory(QString::fromLatin1(name));
}

void TestLocationListModel::cleanup()
{
    fixture.reset();
}

void TestLocationListModel::cellShows_data()
{
    QTest::addColumn<int>("validated");
    QTest::addColumn<int>("rating");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    const int icon = LocationListModel::IconIndexRole;
    const int text = Qt::DisplayRole;
    const int v = LocationListModel::ValidatedColumn;
    QTest::newRow("unknown: blank")
        << 0 << 0 << 0 << "" << v << icon << QVariant(LocationListModel::BlankIcon);
    QTest::newRow("passed: check")
        << 1 << 0 << 0 << "" << v << icon << QVariant(LocationListModel::CheckIcon);
    QTest::newRow("failed: red cross")
        << 2 << 0 << 0 << "" << v << icon << QVariant(LocationListModel::RedCrossIcon);
    // A value outside the known results shows the blank icon, the same as an unknown one.
    QTest::newRow("other value: blank")
        << 7 << 0 << 0 << "" << v << icon << QVariant(LocationListModel::BlankIcon);
    QTest::newRow("icon column has no text") << 1 << 0 << 0 << "" << v << text << QVariant("");
    QTest::newRow("rating 0 is blank")
        << 0 << 0 << 0 << "" << int(LocationListModel::RatingColumn) << text << QVariant("");
    QTest::newRow("rating 7") << 0 << 7 << 0 << "" << int(LocationListModel::RatingColumn) << text
                              << QVariant("7");
    QTest::newRow("no last visit")
        << 0 << 0 << 0 << "" << int(LocationListModel::LastVisitColumn) << text << QVariant("");
    const DayNumber day = dayOfDate(QDate(2024, 3, 9));
    QTest::newRow("last visit") << 0 << 0 << day << "" << int(LocationListModel::LastVisitColumn)
                                << text << QVariant(formatShortDate(day));
    QTest::newRow("no last validation")
        << 0 << 0 << 0 << "" << int(LocationListModel::LastValidatedColumn) << text << QVariant("");
    // The password has seven characters up to the last letter, counting the blank inside, so seven
    // stars show. The two blanks at the end are not counted.
    QTest::newRow("password masked, trailing blanks not counted")
        << 0 << 0 << 0 << "se cret  " << int(LocationListModel::PasswordColumn) << text
        << QVariant("*******");
    QTest::newRow("no password") << 0 << 0 << 0 << "" << int(LocationListModel::PasswordColumn)
                                 << text << QVariant("");
}

void TestLocationListModel::cellShows()
{
    QFETCH(int, validated);
    QFETCH(int, rating);
    QFETCH(int, day);
    QFETCH(QString, password);
    QFETCH(int, col);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    LocationRecord r;
    r.location = QStringLiteral("http://x.example/");
    // The description is longer than the list shows. The last check of the test expects the first
    // 100 of its 150 characters in the cell.
    r.description = QString(150, QLatin1Char('d'));
    r.category = QStringLiteral("Home");
    r.validated = static_cast<quint8>(validated);
    r.rating = static_cast<Rating>(rating);
    r.lastVisit = day;
    r.lastValidated = day;
    r.password = password;
    QCOMPARE(locations().add(r), NoError);

    LocationListModel model(locations());
    model.setOrder(browseTabOrders({}).at(DescriptionTab));
    QCOMPARE(model.rowCount(), 1);
    // Icon numbers and cell texts are compared as strings, which lets one table column hold both
    // kinds of expected value.
    QCOMPARE(model.index(0, col).data(role).toString(), expected.toString());
    QCOMPARE(model.index(0, LocationListModel::DescriptionColumn).data().toString().size(), 100);
}

void TestLocationListModel::readWholeUpToThreeHundred_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("paged");
    // The limit is tested on both sides: 300 locations are held whole, and one more turns paging
    // on.
    QTest::newRow("300: whole") << 300 << false;
    QTest::newRow("301: paged") << 301 << true;
}

void TestLocationListModel::readWholeUpToThreeHundred()
{
    QFETCH(int, count);
    QFETCH(bool, paged);
    addFiller(count);
    LocationListModel model(locations());
    model.setOrder(browseTabOrders({}).at(LocationTab));

    QCOMPARE(model.isPaged(), paged);
    QCOMPARE(model.rowCount(), count);
    // The numbering starts at 0, so 300 locations end at zz0299 and 301 at zz0300.
    const QString last =
        QStringLiteral("http://zz%1.example/").arg(count - 1, 4, 10, QLatin1Char('0'));
    // Scrolled to the end, the last row shows the last location.
    QCOMPARE(model.index(count - 1, LocationListModel::LocationColumn).data().toString(), last);
    // A list read whole holds each of its rows, so the comparison is false there. A paged one must
    // hold fewer even after being read at its far end.
    QCOMPARE(model.heldRows() < size_t(count), paged);
    // Going back to the top after the end makes a paged list fetch rows it may have let go.
    QCOMPARE(model.index(0, LocationListModel::LocationColumn).data().toString(),
             QStringLiteral("http://zz0000.example/"));
}

void TestLocationListModel::pagedRowsFollowTheOrder_data()
{
    QTest::addColumn<int>("sortColumn"); // -1: the tab's own order
    QTest::addColumn<bool>("filtered");
    QTest::newRow("key order") << -1 << false;
    QTest::newRow("key order, filtered") << -1 << true;
    QTest::newRow("heading order") << int(LocationListModel::RatingColumn) << false;
}

void TestLocationListModel::pagedRowsFollowTheOrder()
{
    QFETCH(int, sortColumn);
    QFETCH(bool, filtered);
    addSamples();
    addFiller(900);
    LocationListModel model(locations());
    model.setOrder(browseTabOrders({}).at(KeywordTab));
    if (filtered)
        model.setQueryFilter(locations().valueEquals(field("URL:Rating"), qint64(2)));
    if (sortColumn >= 0)
        model.sort(sortColumn, Qt::DescendingOrder);
    QVERIFY(model.isPaged());

    // What the table itself gives for the same order and filter.
    ReadOrder order = locations().keyOrder(LocationsTable::K_Keyword);
    // The rating goes in front of the keyword order and does not replace it, so rows with equal
    // ratings stay in the tab's order. The model's heading sort must agree with this.
    if (sortColumn >= 0)
        order.insert(order.begin(), {field("URL:Rating"), true});
    const SqlFilter filter =
        filtered ? locations().valueEquals(field("URL:Rating"), qint64(2)) : SqlFilter();
    // The ids are read straight from the table, without the model's window, and serve as the
    // reference for each row.
    const std::vector<RecordId> expected = locations().readIds(order, &filter);
    QCOMPARE(model.rowCount(), int(expected.size()));

    // Down row by row, back up, then jumps as a dragged scroll thumb makes them.
    std::vector<int> visits;
    for (int row = 0; row < model.rowCount(); ++row)
        visits.push_back(row);
    // Going up in steps of three crosses the window's edges from the other side and at other rows
    // than the way down.
    for (int row = model.rowCount() - 1; row >= 0; row -= 3)
        visits.push_back(row);
    // The fixed seed gives the same jumps in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 50; ++i)
        visits.push_back(int(random() % expected.size()));
    for (int row : visits) {
        QCOMPARE(model.idAt(row), expected[size_t(row)]);
        // Checked after each visit, since a window that grew for a moment and shrank again would
        // not show at the end.
        QVERIFY(model.heldRows() <= size_t(LocationListModel::windowRows));
    }
}

void TestLocationListModel::tabOrders_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("descriptions");
    // Letter case is ignored: by character codes "apples" would come last, after "Weather".
    QTest::newRow("Description") << int(DescriptionTab)
                                 << QStringList{"apples", "Bicycles", "Cooking", "Daily paper",
                                                "Weather"};
    QTest::newRow("Location") << int(LocationTab)
                              << QStringList{"Weather", "Daily paper", "Cooking", "apples",
                                             "Bicycles"};
    QTest::newRow("Category: the current one only, by description")
        << int(CategoryTab) << QStringList{"apples", "Bicycles", "Cooking"};
    // The ratings run 10, 3, 3, 1, 0. Cooking and Daily paper share the 3 and are settled by
    // description.
    QTest::newRow("Rating: highest first, then description")
        << int(RatingTab) << QStringList{"Weather", "Cooking", "Daily paper", "apples", "Bicycles"};
    // The blank keyword comes first, then the two with "food" by description, then "Paper" and
    // "sky" with letter case ignored.
    QTest::newRow("Keyword, then description")
        << int(KeywordTab)
        << QStringList{"Bicycles", "apples", "Cooking", "Daily paper", "Weather"};
}

void TestLocationListModel::tabOrders()
{
    QFETCH(int, tab);
    QFETCH(QStringList, descriptions);
    addSamples();
    LocationListModel model(locations());
    // The current category is given in lower case while the samples have "Home", so the category
    // tab's range must match without regard to case.
    model.setOrder(browseTabOrders(QStringLiteral("home")).at(size_t(tab)));
    QCOMPARE(column(model, LocationListModel::DescriptionColumn), descriptions);
}

void TestLocationListModel::headingOrderKeepsTheRange()
{
    addSamples();
    LocationListModel model(locations());
    model.setOrder(browseTabOrders(QStringLiteral("Home")).at(CategoryTab));
    // Ratings in Home are 0, 1 and 3. The heading changes the order within the category, and the
    // two News locations stay out.
    model.sort(LocationListModel::RatingColumn, Qt::AscendingOrder);
    QCOMPARE(column(model, LocationListModel::DescriptionColumn),
             (QStringList{"Bicycles", "apples", "Cooking"}));
    model.sort(LocationListModel::RatingColumn, Qt::DescendingOrder);
    QCOMPARE(column(model, LocationListModel::DescriptionColumn),
             (QStringList{"Cooking", "apples", "Bicycles"}));
    // A new tab order drops the heading's.
    model.setOrder(browseTabOrders({}).at(DescriptionTab));
    // No heading is in force, and the category range has gone with the old tab order, so the five
    // samples are back.
    QCOMPARE(model.sortColumn(), -1);
    QCOMPARE(model.rowCount(), 5);
}

void TestLocationListModel::locator_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // the description, blank for none
    for (bool paged : {false, true}) {
        // The return type is spelled out because the cells are streamed into the row that QTest
        // owns; without it the lambda would try to return a copy.
        auto row = [paged](const char* name) -> QTestData& {
            return QTest::addRow("%s%s", name, paged ? ", paged" : "");
        };
        row("description, other letter case") << int(DescriptionTab) << -1 << "D"
                                              << "Daily paper";
        row("description, lower case typed") << int(DescriptionTab) << -1 << "a"
                                             << "apples";
        row("nothing begins with it") << int(DescriptionTab) << -1 << "q"
                                      << "";
        row("location") << int(LocationTab) << -1 << "H"
                        << "Weather";
        // Daily paper begins with the letter but is in News, and the tab shows Home. In this tab
        // the locator compares descriptions within the category.
        row("category tab looks in its category") << int(CategoryTab) << -1 << "d"
                                                  << "";
        row("category tab, description") << int(CategoryTab) << -1 << "c"
                                         << "Cooking";
        // Ratings are matched as text, so both 10 and 1 begin with the typed "1". The order is
        // highest first, which puts the 10 on top.
        row("rating 1 finds 10 first, highest first") << int(RatingTab) << -1 << "1"
                                                      << "Weather";
        row("rating 3") << int(RatingTab) << -1 << "3"
                        << "Cooking";
        row("keyword") << int(KeywordTab) << -1 << "P"
                       << "Daily paper";
        // The heading's column takes over from the tab's: "s" is looked for in the keywords and
        // finds "sky".
        row("heading order: the heading's column")
            << int(DescriptionTab) << int(LocationListModel::KeywordColumn) << "s"
            << "Weather";
        row("password is not searched")
            << int(DescriptionTab) << int(LocationListModel::PasswordColumn) << "x"
            << "";
    }
}

void TestLocationListModel::locator()
{
    QFETCH(int, tab);
    QFETCH(int, sortColumn);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    addSamples();
    // The end of the row's name decides whether filler is added, so the suffix given in the data
    // function must stay as it is.
    if (QByteArray(QTest::currentDataTag()).endsWith("paged"))
        addFiller(400);
    LocationListModel model(locations());
    model.setOrder(browseTabOrders(QStringLiteral("Home")).at(size_t(tab)));
    if (sortColumn >= 0)
        model.sort(sortColumn, Qt::AscendingOrder);
    const int row = model.locate(typed.front());
    // A negative row means nothing was found, and it must not be passed on to record.
    QCOMPARE(row < 0 ? QString() : model.record(row).description.clippedText(), found);
}

void TestLocationListModel::filtersJoinAndOutliveTheOrder()
{
    addSamples();
    LocationListModel model(locations());
    model.setOrder(browseTabOrders({}).at(DescriptionTab));
    model.setQueryFilter(locations().valueEquals(field("URL:Category"), QStringLiteral("home")));
    // Both filters must hold at once, and both ignore letter case. Three samples are in Home, and
    // two of those have the keyword "food".
    model.setListFilter(locations().valueEquals(field("URL:Keyword"), QStringLiteral("FOOD")));
    QCOMPARE(column(model, LocationListModel::DescriptionColumn),
             (QStringList{"apples", "Cooking"}));
    // The tab order is set anew but the filters stay; the same two rows now come by rating, 3
    // before 1.
    model.setOrder(browseTabOrders({}).at(RatingTab));
    QCOMPARE(column(model, LocationListModel::DescriptionColumn),
             (QStringList{"Cooking", "apples"}));
    // An empty filter takes off the list filter alone. The query filter still holds, which leaves
    // the three locations in Home.
    model.setListFilter({});
    QCOMPARE(model.rowCount(), 3);
}

void TestLocationListModel::findNarrowsTheList_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("sortColumn"); // descending; -1 for none
    QTest::addColumn<QString>("query");  // a category the query keeps; blank for none
    QTest::addColumn<QString>("find");
    QTest::addColumn<QStringList>("found"); // descriptions, in the list's order
    // The filler of the paged list holds none of the words looked for.
    for (bool paged : {false, true}) {
        auto row = [paged](const char* name) -> QTestData& {
            return QTest::addRow("%s%s", name, paged ? ", paged" : "");
        };
        const int none = -1;
        row("keyword, in the tab's order") << int(DescriptionTab) << none << ""
                                           << "FOOD" << QStringList{"apples", "Cooking"};
        row("category, in the rating order")
            << int(RatingTab) << none << ""
            << "home" << QStringList{"Cooking", "apples", "Bicycles"};
        row("within the tab's range and a heading's order")
            << int(CategoryTab) << int(LocationListModel::RatingColumn) << ""
            << "food" << QStringList{"Cooking", "apples"};
        // Each sample has an "e" in its address, so the find excludes none of them and the query
        // is what narrows the list to News.
        row("with the query") << int(DescriptionTab) << none << "News"
                              << "e" << QStringList{"Daily paper", "Weather"};
        // The three words are in the keyword, the address and the description of one location.
        // "weath" is just a part of a word, so parts match too.
        row("every word, in any order and field")
            << int(LocationTab) << none << ""
            << "sky a.example weath" << QStringList{"Weather"};
        // Both words occur among the samples, but in different locations, and one location must
        // contain them all.
        row("a word found nowhere") << int(DescriptionTab) << none << ""
                                    << "paper sky" << QStringList{};
    }
}

void TestLocationListModel::findNarrowsTheList()
{
    QFETCH(int, tab);
    QFETCH(int, sortColumn);
    QFETCH(QString, query);
    QFETCH(QString, find);
    QFETCH(QStringList, found);
    addSamples();
    const bool paged = QByteArray(QTest::currentDataTag()).endsWith("paged");
    if (paged)
        addFiller(400);
    LocationListModel model(locations());
    model.setOrder(browseTabOrders(QStringLiteral("Home")).at(size_t(tab)));
    if (sortColumn >= 0)
        model.sort(sortColumn, Qt::DescendingOrder);
    if (!query.isEmpty())
        model.setQueryFilter(locations().valueEquals(field("URL:Category"), query));
    // Taken after the query filter is set, so it is the length that the list must return to once
    // the find is cleared.
    const int all = model.rowCount();
    model.setFindText(find);
    // Paging is expected to follow the table's 405 locations and not the rows left: it stays on in
    // the Category tab even when the find leaves two.
    QCOMPARE(model.isPaged(), paged);
    QCOMPARE(column(model, LocationListModel::DescriptionColumn), found);
    // The order and the filters hold the find; an empty text shows the list again.
    model.setFindText(QString());
    QCOMPARE(model.rowCount(), all);
}

void TestLocationListModel::findFollowsTheTable()
{
    addSamples();
    addFiller(400);
    LocationListModel model(locations());
    model.setOrder(browseTabOrders({}).at(DescriptionTab));
    model.setFindText(QStringLiteral("home"));
    QCOMPARE(column(model, LocationListModel::DescriptionColumn),
             (QStringList{"apples", "Bicycles", "Cooking"}));
    // The locator looks among the locations found only.
    QCOMPARE(model.record(model.locate(QLatin1Char('c'))).description.clippedText(),
             QStringLiteral("Cooking"));
    // Weather begins with the letter and is in the table, but the find has left it out.
    QCOMPARE(model.locate(QLatin1Char('w')), -1);

    // A location added and the list read again: the find sees it.
    fixture->addLocation(QStringLiteral("http://home.example/"), QStringLiteral("News"));
    // The new location has "home" in its address and no description, so it becomes row 0 and moves
    // Bicycles to row 2.
    model.refresh();
    QCOMPARE(model.rowCount(), 4);
    // A changed text is found from the next search on.
    LocationRecord bicycles = model.record(2);
    QCOMPARE(bicycles.description.clippedText(), QStringLiteral("Bicycles"));
    // "Home" was the one place where this location contained the word, so from now on it should no
    // longer be found.
    bicycles.category = QStringLiteral("News");
    QCOMPARE(locations().change(bicycles), NoError);
    model.updateRecord(bicycles);
    // The trailing blank does not make it another search, so the four rows found before stay,
    // Bicycles among them.
    model.setFindText(QStringLiteral("home "));
    QCOMPARE(model.rowCount(), 4);
    // This is a new search. Bicycles contains a "c" but no longer "home", which leaves Cooking.
    model.setFindText(QStringLiteral("home c"));
    QCOMPARE(column(model, LocationListModel::DescriptionColumn), (QStringList{"Cooking"}));
    model.setFindText(QStringLiteral("home"));
    // Searching for "home" again after another text reads the changed category, so Bicycles is
    // gone. The blank entry is the location added above.
    QCOMPARE(column(model, LocationListModel::DescriptionColumn),
             (QStringList{"", "apples", "Cooking"}));
}

void TestLocationListModel::rowOfLocation()
{
    addSamples();
    addFiller(400);
    LocationRecord probe;
    probe.location = QStringLiteral("http://d.example/");
    const RecordId apples = locations().find(LocationsTable::K_Location, probe)->id;
    probe.location = QStringLiteral("http://zz0123.example/");
    const RecordId filler = locations().find(LocationsTable::K_Location, probe)->id;

    LocationListModel model(locations());
    model.setOrder(browseTabOrders(QStringLiteral("Home")).at(LocationTab));
    // By address the samples run a, b, c, d, so the fourth is at row 3.
    QCOMPARE(model.rowOf(apples), 3);
    // The five samples take rows 0 to 4, so filler 123 stands at row 128.
    QCOMPARE(model.rowOf(filler), 5 + 123);
    model.sort(LocationListModel::LocationColumn, Qt::DescendingOrder);
    // Turned round, the fourth address from the top is the fourth from the end: row 401 of 405.
    QCOMPARE(model.rowOf(apples), model.rowCount() - 4);
    model.setOrder(browseTabOrders(QStringLiteral("Home")).at(CategoryTab));
    // The category tab lists Home by description, where apples comes first.
    QCOMPARE(model.rowOf(apples), 0);
    QCOMPARE(model.rowOf(filler), -1); // outside the category
}

void TestLocationListModel::dragCarriesTheAddress()
{
    addSamples();
    LocationListModel model(locations());
    model.setOrder(browseTabOrders({}).at(DescriptionTab));
    // The index points at the rating cell, yet the address must be carried: the row decides, not
    // the column. The caller owns the returned object.
    std::unique_ptr<QMimeData> mime(
        model.mimeData({model.index(0, LocationListModel::RatingColumn)}));
    QVERIFY(mime);
    QCOMPARE(mime->text(), QStringLiteral("http://d.example/"));
    QCOMPARE(mime->urls(), QList<QUrl>{QUrl(QStringLiteral("http://d.example/"))});
}

void TestLocationListModel::exportWritesEveryRow()
{
    addSamples();
    LocationRecord r;
    r.location = QStringLiteral("http://q.example/");
    r.description = QStringLiteral("Say \"hi\", then go");
    r.category = QStringLiteral("News");
    // The other locations keep the default value, which the file shows as "Unknown".
    r.validated = ValidationPassed;
    QCOMPARE(locations().add(r), NoError);
    addFiller(400);
    LocationListModel model(locations());
    // The table has 406 locations, but the range is News, so three rows are written and no filler.
    model.setOrder(browseTabOrders(QStringLiteral("News")).at(CategoryTab));
    model.sort(LocationListModel::DescriptionColumn, Qt::DescendingOrder);

    const QString file = fixture->folders.dataFile(QStringLiteral("list.csv"));
    // The columns are written in the order given here, and the rows in the list's current order.
    QVERIFY(exportListCsv(model,
                          {LocationListModel::DescriptionColumn, LocationListModel::ValidatedColumn,
                           LocationListModel::RatingColumn},
                          file));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The description with quotes and a comma is put in quotes with its own quotes doubled. The
    // rating of 0 is written blank, so that line ends in a comma. Validated becomes a word,
    // although its cell has no text.
    QCOMPARE(QString::fromUtf8(written.readAll()),
             QStringLiteral("Description,Validated,Rating\n"
                            "Weather,Unknown,10\n"
                            "\"Say \"\"hi\"\", then go\",Passed,\n"
                            "Daily paper,Unknown,3\n"));
}

QTEST_GUILESS_MAIN(TestLocationListModel)
#include "test_location_list_model.moc"

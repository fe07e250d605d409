/*
 * Compiles filter expressions and runs them on four locations, named a to d by the letter in their
 * address, so that a result reads as a short string such as "ac". initTestCase() fills the store
 * once for all tests, and the tests only read it, so each can rely on the same four records. Other
 * tests check the exact error messages, the placeholders in the SQL, and the helpers that write an
 * expression from a value or join two of them. Those helpers' results are fed back to the parser,
 * so that what they write is also what it accepts.
 */
#include <memory>

#include <QTest>

#include "data/prompter.h"
#include "data/store.h"
#include "reports/query_filter.h"
#include "support/store_fixture.h"

using namespace corvalle;

// The expression language, run against a small table of four locations in two categories.
class TestQueryFilter : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // The name is read as Latin-1, while the description is a QString because one of them has
    // letters beyond ASCII.
    void addCategory(const char* name, int flag, const QString& description)
    {
        CategoryRecord c;
        c.category = QString::fromLatin1(name);
        c.flag = static_cast<quint8>(flag);
        c.description = description;
        QCOMPARE(world->store.categories.add(c), NoError);
    }

    // Dates are given as yyyy-mm-dd, and an empty text leaves the date blank. QCOMPARE returns
    // only from this helper; a failed insert is recorded and the next one still runs.
    void addLocation(char letter, const QString& description, const char* category, int rating,
                     const char* keyword, const char* lastVisit, const char* lastValidated,
                     Validation validated)
    {
        LocationRecord r;
        r.location = QStringLiteral("http://%1/").arg(QLatin1Char(letter));
        r.description = description;
        r.category = QString::fromLatin1(category);
        r.rating = static_cast<Rating>(rating);
        r.keyword = QString::fromLatin1(keyword);
        r.lastVisit = parseIsoDate(QString::fromLatin1(lastVisit));
        r.lastValidated = parseIsoDate(QString::fromLatin1(lastValidated));
        r.validated = validated;
        QCOMPARE(world->store.locations.add(r), NoError);
    }

    // The letters of the locations `filter` lets through, in address order.
    QString matching(const SqlFilter& filter)
    {
        // Reading in address order makes the result independent of the order of insertion, so "ac"
        // can be compared as a plain string. The limit of 100 is well above the four records.
        QString letters;
        const auto page = world->store.locations.readPage(
            world->store.locations.keyOrder(LocationsTable::K_Location), &filter, nullptr, true,
            100);
        for (const LocationRecord& r : page)
            letters += r.location.str().at(7);
        return letters;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the first test, unlike init(), so no test may change these records.
        world = std::make_unique<StoreFixture>();
        addCategory("News", 1, QStringLiteral("Daily papers"));
        addCategory("Tools", 0, QStringLiteral("Werkzeuge für Ärzte"));
        // Location a has its keyword equal to the name of the other category, which lets a test
        // tell the keyword from the category.
        addLocation('a', QStringLiteral("Linux Weekly"), "News", 9, "Tools", "2024-01-10",
                    "2023-12-31", ValidationPassed);
        // The description begins with a capital beyond ASCII and is searched in small letters. The
        // visit date is blank, while the validation date is exactly the bound used in the row for
        // earlier dates.
        addLocation('b', QStringLiteral("ÉCOLE normale"), "Tools", 7, "ecole", "", "2024-01-01",
                    ValidationFailed);
        // This is the record of blanks: rating 0, no keyword and no validation date. Its category
        // is written "news" and still has to find the record called News.
        addLocation('c', QStringLiteral("Gardening tips"), "news", 0, "", "2024-02-01", "",
                    ValidationUnknown);
        // The description holds both characters that need escaping in an expression, the double
        // quote and the backslash.
        addLocation('d', QStringLiteral("Quote \"q\" and \\ slash"), "Tools", 3, "TOOLS", "",
                    "2023-06-01", ValidationFailed);
    }
    void cleanupTestCase() { world.reset(); }

    void expressionSelectsLocations_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");

        // An expression without conditions selects all records and is no error.
        QTest::newRow("empty is every location") << ""
                                                 << "abcd";
        QTest::newRow("blanks only") << "   "
                                     << "abcd";
        QTest::newRow("=") << "Rating = 9"
                           << "a";
        QTest::newRow("<>") << "Rating <> 9"
                            << "bcd";
        QTest::newRow("<") << "Rating < 7"
                           << "cd";
        QTest::newRow("<=") << "Rating <= 7"
                            << "bcd";
        QTest::newRow(">") << "Rating > 3"
                           << "ab";
        QTest::newRow(">=") << "Rating >= 3"
                            << "abd";
        // Without regard to case only Gardening comes before "h". Compared by character codes, the
        // capitals L and Q would come before the small h as well, and a and d would be selected
        // too.
        QTest::newRow("text order ignores case") << "Description < \"h\""
                                                 << "c";
        QTest::newRow("contains ignores case") << "Description contains \"LINUX\""
                                               << "a";
        QTest::newRow("begins") << "Description begins \"gard\""
                                << "c";
        QTest::newRow("begins with") << "description BEGINS WITH \"GARD\""
                                     << "c";
        QTest::newRow("ends") << "Description ends \"TIPS\""
                              << "c";
        // Capitals beyond ASCII have to match their small letters, so the comparison cannot rest
        // on ASCII case rules alone.
        QTest::newRow("contains beyond ASCII") << "Description contains \"école\""
                                               << "b";
        QTest::newRow("= beyond ASCII") << "Description = \"école NORMALE\""
                                        << "b";
        QTest::newRow("= ignores case") << "Keyword = \"tools\""
                                        << "ad";
        // The keywords are "Tools" and "TOOLS". Blanks at the end of the value are ignored, so
        // three of them after the word change nothing.
        QTest::newRow("= ignores trailing blanks") << "Keyword = \"Tools   \""
                                                   << "ad";
        QTest::newRow("ends ignores trailing blanks") << "Keyword ends \"ols  \""
                                                      << "ad";
        QTest::newRow("text is blank") << "Keyword is blank"
                                       << "c";
        QTest::newRow("text is not blank") << "Keyword is not blank"
                                           << "abd";
        // A rating of 0 counts as blank.
        QTest::newRow("number is blank") << "Rating is blank"
                                         << "c";
        QTest::newRow("escaped quote and backslash")
            << "Description = \"Quote \\\"q\\\" and \\\\ slash\""
            << "d";
        // Location b was validated on 2024-01-01 itself and stays out. Location c has no date, and
        // a blank one counts as earlier than any given day.
        QTest::newRow("date before (a blank date is earlier)") << "LastValidated < 2024-01-01"
                                                               << "acd";
        QTest::newRow("date from") << "LastVisit >= 2024-01-10"
                                   << "ac";
        QTest::newRow("date equal") << "LastVisit = 2024-02-01"
                                    << "c";
        QTest::newRow("date is blank") << "LastVisit is blank"
                                       << "bd";
        QTest::newRow("Validated word") << "Validated = Passed"
                                        << "a";
        QTest::newRow("Validated word in any case") << "validated = FAILED"
                                                    << "bd";
        QTest::newRow("Validated quoted word") << "Validated = \"Unknown\""
                                               << "c";
        // The value may be a number in place of a word. Failed is 2, so b and d drop out.
        QTest::newRow("Validated number") << "URL:Validated <> 2"
                                          << "ac";
        QTest::newRow("label") << "URL:Rating = 9"
                               << "a";
        QTest::newRow("label in any case") << "url:RATING = 9"
                                           << "a";
        // Both tables have a Category field. Without a label the location's own is meant; CAT:
        // asks for the category's record.
        QTest::newRow("bare Category is the location's") << "Category = \"NEWS\""
                                                         << "ac";
        QTest::newRow("category record's name") << "CAT:Category = \"tools\""
                                                << "bd";
        QTest::newRow("category record's flag") << "CAT:Flag = 1"
                                                << "ac";
        // Only the category has a Flag, so the bare name is not in doubt.
        QTest::newRow("bare Flag") << "Flag <> 1"
                                   << "bd";
        QTest::newRow("category description beyond ASCII") << "CAT:Description contains \"ärzte\""
                                                           << "bd";
        QTest::newRow("not a category field") << "not CAT:Flag = 1"
                                              << "bd";
        QTest::newRow("and binds tighter than or")
            << "Rating = 9 or Rating = 7 and Validated = Passed"
            << "a";
        // Without the parentheses a would be selected as well, because "and" would then take only
        // Rating = 7 with it.
        QTest::newRow("parentheses") << "(Rating = 9 or Rating = 7) and Validated = Failed"
                                     << "b";
        // Were "not" applied to the whole line, c would be selected too: its rating of 0 fails the
        // second condition.
        QTest::newRow("not binds tighter than and") << "not Rating = 9 and Rating > 0"
                                                    << "bd";
        QTest::newRow("not over parentheses") << "not (Rating = 9 or Rating = 0)"
                                              << "bd";
        // Location c comes in by its rating of 0. Of those above 5, a has the keyword Tools and is
        // turned away, which leaves b.
        QTest::newRow("or of and with not")
            << "Rating = 0 or not Keyword = \"tools\" and Rating > 5"
            << "bc";
        // The escaped quote does not end the text, so the rest, OR included, belongs to the value.
        // No description equals it.
        QTest::newRow("injection is a plain value") << "Description = \"x\\\" OR 1=1 --\""
                                                    << "";
        QTest::newRow("statement in a value")
            << "Description contains \"'); DROP TABLE Locations; --\""
            << "";
    }
    void expressionSelectsLocations()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        // The text set here has to be gone after a successful compile, which proves that error is
        // cleared and not just left alone.
        QString error = QStringLiteral("not set");
        const SqlFilter filter = compileLocationFilter(expression, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(matching(filter), expected);
        // The count shows that running the expression has removed nothing, which matters for the
        // row whose value contains a DROP TABLE.
        QCOMPARE(world->store.locations.records(), 4);
    }

    void valuesNeverEnterTheSqlText()
    {
        QString error;
        const SqlFilter filter =
            compileLocationFilter(QStringLiteral("Description = \"x\\\" OR 1=1 --\" or "
                                                 "CAT:Description contains \"Robert'); --\""),
                                  &error);
        QVERIFY(error.isEmpty());
        QVERIFY(!filter.condition.contains(QLatin1String("1=1")));
        QVERIFY(!filter.condition.contains(QLatin1String("Robert")));
        // Each value is represented by one question mark, and the parameters follow in the order
        // of the expression. The first one is compared below with its backslash removed, as the
        // escape belongs to the expression and not to the value.
        QCOMPARE(filter.condition.count(QLatin1Char('?')), 2);
        QCOMPARE(filter.params.size(), 2);
        QCOMPARE(std::get<QString>(filter.params[0]), QStringLiteral("x\" OR 1=1 --"));
    }

    void badExpressionSaysWhatAndWhere_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");

        // Positions count from 1 and point at the part that is wrong: in "Rating 9" the 9 stands
        // at 8. When something is missing after the last word, the message says "at the end".
        QTest::newRow("unknown field") << "Colour = \"red\""
                                       << "Unknown field \"Colour\" at 1";
        QTest::newRow("unknown prefix") << "HIS:Type = \"x\""
                                        << "Unknown field \"HIS:Type\" at 1";
        QTest::newRow("no operator") << "Rating 9"
                                     << "Expected an operator after Rating at 8";
        QTest::newRow("no value") << "Rating >= "
                                  << "Rating needs a whole number at the end";
        // A number in quotes is a text and is not converted.
        QTest::newRow("text for a number") << "Rating = \"7\""
                                           << "Rating needs a whole number at 10";
        QTest::newRow("word for a text") << "Description = linux"
                                         << "Description needs a text in double quotes at 15";
        // The position is that of the operator, since the field and the value are each well formed
        // and only the combination is refused.
        QTest::newRow("contains on a number")
            << "Rating contains \"7\""
            << "\"contains\" works on text fields only, not on Rating at 8";
        QTest::newRow("number for a date") << "LastVisit < 20240101"
                                           << "LastVisit needs a date as yyyy-mm-dd at 13";
        // The text has the form of a date, but February has no 30th day, so it gets a message of
        // its own.
        QTest::newRow("impossible date") << "LastVisit < 2024-02-30"
                                         << "Not a date: 2024-02-30 at 13";
        QTest::newRow("unknown word") << "Validated = Maybe"
                                      << "Validated needs Unknown, Passed or Failed at 13";
        // An open text is reported where it starts, at its opening quote, and not where the
        // expression ends.
        QTest::newRow("open text") << "Description = \"open"
                                   << "The text at 15 has no closing quote";
        // Only known escapes are accepted, so a Windows path needs its backslashes doubled. The
        // position 15 is that of the backslash inside the text.
        QTest::newRow("unknown escape")
            << "Comments = \"C:\\temp\""
            << "Unknown escape \"\\t\" at 15 (write \\\\ for a backslash)";
        QTest::newRow("missing parenthesis") << "(Rating = 9"
                                             << "Expected \")\" at the end";
        QTest::newRow("extra parenthesis") << "Rating = 9)"
                                           << "Unexpected \")\" at 11";
        QTest::newRow("dangling and") << "Rating = 9 and"
                                      << "Expected a field name at the end";
        QTest::newRow("is what") << "Keyword is empty"
                                 << "Expected \"blank\" at 12";
        QTest::newRow("stray character") << "Rating = 9 ; x"
                                         << "Unexpected \";\" at 12";
        // Twenty nines do not fit into 64 bits. The number has to be refused and must not wrap
        // round to another value.
        QTest::newRow("huge number")
            << "Rating = 99999999999999999999"
            << "Not a number or a date (yyyy-mm-dd): 99999999999999999999 at 10";
        // Nesting has a limit, which stops these 500 parentheses at position 102.
        QTest::newRow("too deep") << QString(500, QLatin1Char('(')) << "Too deeply nested at 102";
    }
    void badExpressionSaysWhatAndWhere()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        QString error;
        const SqlFilter filter = compileLocationFilter(expression, &error);
        QCOMPARE(error, message);
        // A failed compile also has to leave the filter empty. filterError() must give the same
        // message, so a dialog and a report say the same thing about one expression.
        QVERIFY(filter.isEmpty());
        QCOMPARE(filterError(expression, locationQueryFields()), message);
    }

    void filterErrorKnowsOnlyTheGivenFields()
    {
        // This is a copy, so removing the category fields leaves the common list as it is for the
        // other tests.
        QList<QueryField> withoutCategories = locationQueryFields();
        withoutCategories.removeIf(
            [](const QueryField& f) { return f.field.startsWith(QLatin1String("CAT:")); });
        QCOMPARE(filterError(QStringLiteral("CAT:Flag = 1"), withoutCategories),
                 QStringLiteral("Unknown field \"CAT:Flag\" at 1"));
        // The bare name still works, because it means the location's category, whose field is
        // still in the list.
        QCOMPARE(filterError(QStringLiteral("Category = \"News\""), withoutCategories), QString());
    }

    void filterForValueQuotesSafely_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        // The URL: label is dropped, because the bare name already means the location's field.
        QTest::newRow("text") << "URL:Category"
                              << "="
                              << "News"
                              << "Category = \"News\"";
        // Here the label has to stay: without it the expression would ask for the location's
        // category.
        QTest::newRow("other record keeps its prefix") << "CAT:Category"
                                                       << "="
                                                       << "News"
                                                       << "CAT:Category = \"News\"";
        // The value is plain text and comes out escaped: each quote and the backslash get a
        // backslash in front.
        QTest::newRow("quotes and backslashes") << "Description"
                                                << "contains"
                                                << "say \"hi\" \\"
                                                << "Description contains \"say \\\"hi\\\" \\\\\"";
        QTest::newRow("trailing blanks dropped") << "Keyword"
                                                 << "<"
                                                 << "ab  "
                                                 << "Keyword < \"ab\"";
        // In the expression "not" stands before the field, although the operator is handed over as
        // "not begins".
        QTest::newRow("negated match") << "URL:Location"
                                       << "not begins"
                                       << "https"
                                       << "not Location begins \"https\"";
        // A value of blanks becomes a test for blank: "=" turns into "is blank" and, in the next
        // row, "<>" into "is not blank".
        QTest::newRow("blank text") << "Keyword"
                                    << "="
                                    << "   "
                                    << "Keyword is blank";
        QTest::newRow("blank number") << "Rating"
                                      << "<>"
                                      << ""
                                      << "Rating is not blank";
        // The operator takes no value, so the one passed is left out.
        QTest::newRow("is blank") << "Comments"
                                  << "is blank"
                                  << "ignored"
                                  << "Comments is blank";
        QTest::newRow("number") << "url:rating"
                                << ">="
                                << " 7 "
                                << "Rating >= 7";
        QTest::newRow("iso date") << "LastVisit"
                                  << "<"
                                  << "2024-01-10"
                                  << "LastVisit < 2024-01-10";
        // The value is made with formatShortDate(), so the row holds whatever the short date
        // format is. The expression carries the ISO form.
        QTest::newRow("short date")
            << "LastValidated"
            << ">" << formatShortDate(parseIsoDate(QStringLiteral("2024-03-05")))
            << "LastValidated > 2024-03-05";
        // A choice may come as its number or as its word in any case; the expression has the word
        // as it is spelled in the list.
        QTest::newRow("choice by number") << "Validated"
                                          << "="
                                          << "1"
                                          << "Validated = Passed";
        QTest::newRow("choice by word") << "Validated"
                                        << "<>"
                                        << "failed"
                                        << "Validated <> Failed";
        // The label goes away here, unlike for CAT:Category, because no field of the location is
        // called Flag.
        QTest::newRow("flag") << "CAT:Flag"
                              << "="
                              << "1"
                              << "Flag = 1";
        // From here on the rows cannot be turned into a condition, because of the field, the
        // operator or the value. The answer is an empty string, which callers have to tell apart
        // from a usable filter.
        QTest::newRow("unknown field") << "Colour"
                                       << "="
                                       << "red"
                                       << "";
        QTest::newRow("unknown operator") << "Rating"
                                          << "like"
                                          << "1"
                                          << "";
        QTest::newRow("contains on a number") << "Rating"
                                              << "contains"
                                              << "7"
                                              << "";
        QTest::newRow("not a number") << "Rating"
                                      << "="
                                      << "seven"
                                      << "";
        QTest::newRow("not a date") << "LastVisit"
                                    << "="
                                    << "soon"
                                    << "";
        QTest::newRow("unknown choice") << "Validated"
                                        << "="
                                        << "maybe"
                                        << "";
    }
    void filterForValueQuotesSafely()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QString expression = filterForValue(field, op, value);
        QCOMPARE(expression, expected);
        // What was written has to be accepted by the parser. The refused rows are left out, as
        // they have no expression to check.
        if (!expression.isEmpty())
            QCOMPARE(filterError(expression, locationQueryFields()), QString());
    }

    void joinedFiltersKeepTheirMeaning_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first empty") << ""
                                     << "Rating = 9"
                                     << "Rating = 9"
                                     << "a";
        // An empty side, or one of blanks only, adds neither "and" nor parentheses, and blanks
        // round the other side are trimmed.
        QTest::newRow("second empty") << "Rating = 9 "
                                      << " "
                                      << "Rating = 9"
                                      << "a";
        // Without the added parentheses the second filter would apply to Rating = 7 alone, and a
        // would be found beside b.
        QTest::newRow("or is wrapped") << "Rating = 9 or Rating = 7"
                                       << "Validated = Failed"
                                       << "(Rating = 9 or Rating = 7) and Validated = Failed"
                                       << "b";
        // Only the side with an "or" is wrapped. Ratings between 0 and 9 leave b and d, and of
        // these d has the keyword. Left unwrapped, Validated = Passed would stand alone and let a
        // in.
        QTest::newRow("and needs nothing")
            << "Rating > 0 and Rating < 9"
            << "Keyword = \"tools\" or Validated = Passed"
            << "Rating > 0 and Rating < 9 and (Keyword = \"tools\" or Validated = Passed)"
            << "d";
        // Parentheses that are already there are not doubled.
        QTest::newRow("parenthesised stays") << "(Rating = 9 or Rating = 7)"
                                             << "Validated = Failed"
                                             << "(Rating = 9 or Rating = 7) and Validated = Failed"
                                             << "b";
    }
    void joinedFiltersKeepTheirMeaning()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, joined);
        QFETCH(QString, expected);
        QCOMPARE(joinFilters(a, b), joined);
        QString error;
        // Comparing the text alone would not show that the meaning is kept, so the joined filter
        // is also run on the table.
        QCOMPARE(matching(compileLocationFilter(joined, &error)), expected);
        QVERIFY(error.isEmpty());
    }

    void eitherFilterJoinsWithOr()
    {
        // No parentheses are needed on this side, because "and" binds tighter than "or": a has the
        // rating 9, and d has the rating 3 and the category Tools with flag 0.
        const QString either =
            eitherFilter(QStringLiteral("Rating = 9"), QStringLiteral("Rating = 3 and Flag = 0"));
        QCOMPARE(either, QStringLiteral("Rating = 9 or Rating = 3 and Flag = 0"));
        QString error;
        QCOMPARE(matching(compileLocationFilter(either, &error)), QStringLiteral("ad"));
        // An empty filter lets all records through, but here it is treated as no filter, and the
        // other side is returned alone.
        QCOMPARE(eitherFilter(QString(), QStringLiteral("Rating = 9")),
                 QStringLiteral("Rating = 9"));
    }

    void fieldListIsTheQueryDialogs()
    {
        // The location's fields first, in the query dialog's order; then the category's,
        // named as the category's.
        const QList<QueryField>& fields = locationQueryFields();
        QStringList names;
        for (const QueryField& f : fields)
            names << f.displayName;
        const QStringList expected{"Location (URL)",
                                   "Description of site",
                                   "Category",
                                   "Rating",
                                   "Keyword (or alternate category)",
                                   "Information about site",
                                   "Date of last visit",
                                   "Date of last validation",
                                   "Validated 0=Unknown, 1=Pass, 2=Fail",
                                   "URL this entry has moved to",
                                   "Comments",
                                   "A user name associated with this site",
                                   "A password associated with this site",
                                   "Custom information field #1",
                                   "Custom information field #2",
                                   "Custom information field #3",
                                   "Original file name this URL was loaded from",
                                   "Category name",
                                   "Category flag",
                                   "Category description"};
        QCOMPARE(names, expected);
        QCOMPARE(fields.first().field, QStringLiteral("URL:Location"));
        QCOMPARE(fields.last().field, QStringLiteral("CAT:Description"));
        // Every field can be queried: the whitelist and the table layouts agree.
        for (const QueryField& f : fields) {
            // "is blank" works for text, number, date and choice fields alike, so one form of
            // condition can test them all. The labelled name leaves no doubt where both tables
            // have a field of that name.
            const QString expression = f.field + QStringLiteral(" is blank");
            QString error;
            const SqlFilter filter = compileLocationFilter(expression, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // Compiling checks only the field's name. The count runs the condition on the tables,
            // and a negative result would mean that it failed.
            QVERIFY(world->store.locations.count(&filter) >= 0);
        }
    }
};

// These tests open no window, so the macro creates only a core application and they run without a
// display.
QTEST_GUILESS_MAIN(TestQueryFilter)
#include "test_query_filter.moc"

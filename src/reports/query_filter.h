#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/sql_filter.h"

// The query filter: a small expression language over the location's query fields, compiled
// to SQL whose values are all bound parameters.
//
//   expression := term { "or" term }
//   term       := factor { "and" factor }
//   factor     := "not" factor | "(" expression ")" | condition
//   condition  := field ( compare value | "contains" text | "begins" ["with"] text
//                       | "ends" ["with"] text | "is" ["not"] "blank" )
//   compare    := "=" | "<>" | "<" | "<=" | ">" | ">="
//   value      := text | number | date | word
//
// A field is named by its label ("URL:Description", "CAT:Flag") or by the bare name after the
// colon ("Description"); a bare name shared by both records means the location's field. Letter
// case does not matter in names and words. Text is double-quoted with \" and \\ as escapes;
// text comparisons ignore letter case and trailing blanks. Dates are yyyy-mm-dd and compare
// as days (a blank date is the earliest); "is blank" on a number or date means 0. Validated
// takes the words Unknown, Passed and Failed (or 0, 1, 2).
namespace corvalle {

enum QueryFieldKind { QueryText = 1, QueryNumber = 2 };
enum QueryEntryStyle { QueryTyped = 1, QueryFlag = 2, QueryChoice = 3 };

struct QueryField {
    QString displayName; // what the query builder lists: "Description of site"
    QString field;       // the field label: "URL:Description"
    QString picture;     // "@s255", "@N2", "@d17" (a date), "@n3"
    int size = 0;
    int kind = QueryText;        // QueryFieldKind
    int entryStyle = QueryTyped; // QueryEntryStyle
    QStringList choices;         // the choice values, or the flag's label

    bool isDate() const { return picture.startsWith(QLatin1String("@d"), Qt::CaseInsensitive); }
};

// The fields a query on locations can use, in the order the query builder lists them.
const QList<QueryField>& locationQueryFields();

// The filter `expression` means, over the columns of the locations table; an empty expression
// gives the empty filter (every location). On a bad expression the result is empty and
// `error` says what is wrong and where ("Unknown field \"Colour\" at 1"). The category fields
// are read from the categories table: open it before the filter is used.
SqlFilter compileLocationFilter(const QString& expression, QString* error);

// The message for a bad expression over `fields`, or empty when `expression` is valid.
QString filterError(const QString& expression, const QList<QueryField>& fields);

// One condition as expression text: `fieldLabel` (any accepted field name), `op` one of
// = <> < <= > >= contains begins ends, "not contains", "not begins", "not ends", "is blank",
// "is not blank"; `value` as the user sees it (a date in the short date format or
// yyyy-mm-dd, Validated as its word or number). "=" and "<>" with a blank value become
// "is blank" and "is not blank". Empty when the field, operator or value does not fit.
QString filterForValue(const QString& fieldLabel, const QString& op, const QString& value);

// Both expressions, joined with "and" (parenthesised where "or" would otherwise bind them
// wrongly); either may be empty.
QString joinFilters(const QString& a, const QString& b);
// Both expressions, joined with "or"; either may be empty.
QString eitherFilter(const QString& a, const QString& b);

} // namespace corvalle

#pragma once

#include <QList>
#include <QString>

#include "data/records.h"

// The location fields a designed report can print and sort by, and the ready-made orders.
namespace corvalle {

struct PrintableField {
    int number;    // the field's place holder in a designed report's detail band
    QString field; // "URL:Location"
    QString label; // "Location", the column's caption
    int code;      // 0 for text, -1 for the two numeric fields (printed right-aligned)
};

struct SortField {
    QString label; // "Site Info"
    QString field; // "URL:SiteInfo"
    bool text;     // false for numbers and dates
};

struct ReadyOrder {
    QString name;       // "Category then Location"
    QString expression; // "UPPER(URL:Category),UPPER(URL:Location)"
};

// In order of their numbers.
const QList<PrintableField>& printableFields();
// In order of their field names.
const QList<SortField>& sortFields();
// In the order the report design offers them.
const QList<ReadyOrder>& readyOrders();

// The printable field named by its number, its field name ("URL:Rating") or its bare name or
// label ("rating", "Last Visit"), letter case ignored; null when there is none.
const PrintableField* printableField(const QString& name);

// The text a report prints for field `number` of `r`: dates in the short date format, the
// validation state by its name as the lists show it, the password masked with one asterisk
// a character.
QString printedText(const LocationRecord& r, int number);

} // namespace corvalle

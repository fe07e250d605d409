#pragma once

#include <QString>
#include <QtGlobal>

#include "data/dates.h"
#include "data/fixed_text.h"

// The records of the tables. Each record lists its fields once, in stored order, in
// forEachField(); the table layouts in tables.cpp name the same fields in the same order.
namespace corvalle {

using RecordId = qint64; // the stored row; 0 for a record not stored yet

enum Validation : quint8 { ValidationUnknown = 0, ValidationPassed = 1, ValidationFailed = 2 };

// How the lists and the reports show a validation state: "Unknown", "Passed" or "Failed".
inline QString validationName(int validated)
{
    switch (validated) {
    case ValidationPassed:
        return QStringLiteral("Passed");
    case ValidationFailed:
        return QStringLiteral("Failed");
    default:
        return QStringLiteral("Unknown");
    }
}

// A packed decimal of 2 bytes: three digits and the sign.
using Rating = qint16;

// Room for the longest addresses clients are asked to handle (8,000 bytes and more): an
// address is never cut, since a cut one is broken and could pass for another.
inline constexpr int addressWidth = 8192;

struct LocationRecord {
    RecordId id = 0;
    Text<addressWidth> location;
    Text<255> description;
    Text<50> category;
    Rating rating = 0;
    Text<20> keyword;
    DayNumber lastVisit = 0;
    DayNumber lastValidated = 0;
    quint8 validated = ValidationUnknown;
    Text<addressWidth> movedTo;
    Text<1024> comments;
    Text<40> userName;
    Text<20> password;
    Text<60> custom1;
    Text<60> custom2;
    Text<60> custom3;
    Text<255> originalFilename;
    Text<1000> siteInfo; // memo

    template <class Self, class F> static void forEachField(Self& r, F&& f)
    {
        f(r.location), f(r.description), f(r.category), f(r.rating), f(r.keyword);
        f(r.lastVisit), f(r.lastValidated), f(r.validated), f(r.movedTo), f(r.comments);
        f(r.userName), f(r.password), f(r.custom1), f(r.custom2), f(r.custom3);
        f(r.originalFilename), f(r.siteInfo);
    }
};

struct CategoryRecord {
    RecordId id = 0;
    Text<50> category;
    quint8 flag = 0;
    Text<1000> description; // memo

    template <class Self, class F> static void forEachField(Self& r, F&& f)
    {
        f(r.category), f(r.flag), f(r.description);
    }
};

struct CatHtmlRecord {
    RecordId id = 0;
    Text<50> category;
    Text<30> typeOfHtml;
    Text<1000> htmlToAdd; // memo

    template <class Self, class F> static void forEachField(Self& r, F&& f)
    {
        f(r.category), f(r.typeOfHtml), f(r.htmlToAdd);
    }
};

struct HistoryRecord {
    RecordId id = 0;
    Text<10> type;
    Text<255> fieldContents;
    DayNumber date = 0;
    ClockTime time = 0;

    template <class Self, class F> static void forEachField(Self& r, F&& f)
    {
        f(r.type), f(r.fieldContents), f(r.date), f(r.time);
    }
};

struct ConfigurationRecord {
    RecordId id = 0;
    Text<40> dataType;
    Text<255> dataValue;

    template <class Self, class F> static void forEachField(Self& r, F&& f)
    {
        f(r.dataType), f(r.dataValue);
    }
};

// One bookmark as the sync server and this store agreed on it at the last synchronisation:
// the server's id for it, the address of its location, its title and folders (one a line).
struct SyncStateRecord {
    RecordId id = 0;
    qint64 bookmarkId = 0;
    decltype(LocationRecord::location) location;
    Text<1000> title;
    Text<1000> folders;

    template <class Self, class F> static void forEachField(Self& r, F&& f)
    {
        f(r.bookmarkId), f(r.location), f(r.title), f(r.folders);
    }
};

// A location of the previous program version.
struct ImportRecord {
    RecordId id = 0;
    Text<255> location;
    Text<100> description;
    Text<30> category;
    Rating rating = 0;
    Text<10> keyword;
    Text<1000> siteInfo; // memo

    template <class Self, class F> static void forEachField(Self& r, F&& f)
    {
        f(r.location), f(r.description), f(r.category), f(r.rating), f(r.keyword);
        f(r.siteInfo);
    }
};

} // namespace corvalle

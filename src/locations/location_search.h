#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "data/records.h"

// The find field of a location list: the words typed, and the searchable text of every
// location (its description, address, keyword, category and comments), held in memory once
// per reading of the table so that each keystroke is matched without reading it again.
namespace corvalle {

class LocationsTable;

// The words of a find text, case folded beyond ASCII too ("Straße" and "STRASSE" aside):
// every one must occur somewhere in a location's searchable text.
using FindWords = std::vector<QByteArray>;
FindWords findWords(const QString& text);

// The searchable text of `r`, case folded, its fields apart so that no word spans two.
QByteArray searchableText(const LocationRecord& r);

class LocationSearchText {
public:
    // Reads the searchable text of every location of `table`.
    void build(LocationsTable& table);
    void clear();
    bool isBuilt() const { return built_; }

    // The ids, ascending, of the locations in which every one of `words` occurs.
    std::vector<RecordId> matching(const FindWords& words) const;
    // Whether the text held for location `r` is its searchable text now.
    bool holds(const LocationRecord& r) const;

private:
    // The location that the text at byte `offset` belongs to.
    size_t entryAt(qsizetype offset) const;
    bool entryHolds(size_t entry, const QByteArray& word) const;

    bool built_ = false;
    std::vector<RecordId> ids_;     // ascending
    std::vector<qsizetype> starts_; // where each location's text starts in text_, and the end
    QByteArray text_;               // every location's text, each ended by a zero byte
};

} // namespace corvalle

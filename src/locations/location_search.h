#pragma once

#include <deque>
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
    // Reads the searchable text of every location of `table` (what a stepped reading has
    // not read yet).
    void build(LocationsTable& table);
    // Reads the text of up to `rows` more locations; true once every one is held.
    bool buildStep(LocationsTable& table, int rows);
    void clear();
    bool isBuilt() const { return built_; }

    // The ids, ascending, of the locations in which every one of `words` occurs. The
    // results of the last finds are kept: typing on narrows the last one, erasing finds an
    // earlier one again.
    std::vector<RecordId> matching(const FindWords& words);
    // Whether the text held for location `r` is its searchable text now.
    bool holds(const LocationRecord& r) const;

private:
    // The texts are kept in blocks of about blockBytes, each holding whole entries, so that
    // a long table's text grows without being copied whole as it grows.
    static constexpr qsizetype blockBytes = 1 << 20;

    // The entries, ascending, in which every one of `words` occurs.
    std::vector<quint32> matchingEntries(const FindWords& words) const;
    void remember(const FindWords& words, const std::vector<quint32>& entries);
    void append(RecordId id, const QByteArray& folded);
    // The text of entry `entry`, its ending zero byte left out.
    QByteArrayView entryText(size_t entry) const;

    bool built_ = false;
    std::vector<RecordId> ids_;      // ascending
    std::vector<quint32> starts_;    // where each entry starts in its block
    std::vector<QByteArray> blocks_; // the entries' texts, each ended by a zero byte
    std::vector<size_t> blockFirst_; // the first entry of each block
    struct Found {
        FindWords words;
        std::vector<quint32> entries;
    };
    std::deque<Found> found_; // the latest first
    size_t foundEntries_ = 0; // the entries held in found_
};

} // namespace corvalle

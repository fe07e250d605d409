/*
 * Keeps per-type lists of recent entries in the History table. historyEntries() does the reading,
 * and the other two functions build on it, including its opening of a closed table.
 */
#include "data/history_entries.h"

#include <limits>

#include "data/dates.h"

namespace corvalle {

std::vector<HistoryRecord> historyEntries(HistoryTable& history, const QString& type)
{
    std::vector<HistoryRecord> entries;
    if (!history.isOpen() && history.open() != NoError)
        return entries;
    // The key runs newest first within a type: start beyond the newest possible entry.
    HistoryRecord from;
    from.type = type;
    from.date = std::numeric_limits<DayNumber>::max();
    from.time = std::numeric_limits<ClockTime>::max();
    auto cursor = history.read(HistoryTable::KeyType, true, from);
    HistoryRecord r;
    // The first record of a different type ends the list, as the cursor is not limited to one
    // type.
    while (cursor.next(r) && sameText(r.type, type, Qt::CaseInsensitive))
        entries.push_back(r);
    return entries;
}

QStringList historyNames(HistoryTable& history, const QString& type)
{
    QStringList names;
    for (const HistoryRecord& r : historyEntries(history, type))
        names << r.fieldContents.clippedText();
    return names;
}

void addHistoryEntry(HistoryTable& history, const QString& type, const QString& contents, int room)
{
    const std::vector<HistoryRecord> entries = historyEntries(history, type);
    // An empty list can also mean that the table did not open, so this is checked before writing.
    if (!history.isOpen())
        return;
    // Entries come newest first, so back() is the oldest. With `room` 10 and 10 records, one of
    // this type goes before the new one is added; a type without entries gives up nothing.
    if (history.records() >= room && !entries.empty())
        history.remove(entries.back());
    HistoryRecord r;
    r.type = type;
    r.fieldContents = contents;
    r.date = today();
    r.time = clockNow();
    history.add(r);
}

} // namespace corvalle

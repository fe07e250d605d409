#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "data/tables.h"

// The History table's lists of files used before, one list a type ("Import", "Export").
namespace corvalle {

// The entries of `type`, newest first (the order of the table's key within a type); none
// when the table cannot be opened.
std::vector<HistoryRecord> historyEntries(HistoryTable& history, const QString& type);
// Their file names, newest first.
QStringList historyNames(HistoryTable& history, const QString& type);

// Adds an entry of `type` for `contents`, dated now. When the table holds `room` entries or
// more, the oldest of `type` makes way first.
void addHistoryEntry(HistoryTable& history, const QString& type, const QString& contents,
                     int room = 10);

} // namespace corvalle

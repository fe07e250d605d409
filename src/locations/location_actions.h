#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "data/records.h"

// What the location lists' action combo copies and launches, and the visit record.
namespace corvalle {

// The combo's entries, "URL" first (the one it starts on).
QStringList locationActionEntries();

// The text Copy puts on the clipboard for `action`: the named field without trailing
// blanks, the rating as a plain number; the address for any text not in the list.
// Entries match exactly, trailing blanks aside.
QString copyText(const QString& action, const LocationRecord& location);

// Launches the field `action` names of the stored location `id`. "URL" also records a
// visit, whether or not the start succeeded; "Category", "Keyword" and "Rating" refuse with
// a message; any other text starts the address without a visit.
void launchAction(const QString& action, RecordId id);

// Sets the stored location's last visit to today and saves it with the standard change
// (its message shown on failure). Re-reads the location by its address first, so that the
// buffer holds what is stored. False when nothing was saved.
bool recordVisit(RecordId id);

// The double-click start of a location list: when the double-click action is "Start URL",
// starts the address; on success records the visit and calls `minimiseFrame` (the list
// passes one that minimises the main window, e.g. [this] { window()->showMinimized(); }).
// Returns whether the double-click was consumed; on false the list opens the location form.
bool doubleClickStart(RecordId id, const std::function<void()>& minimiseFrame);

} // namespace corvalle

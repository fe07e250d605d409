#pragma once

#include <QString>

#include "data/settings.h"

// What OK in Options does, apart from the window; `settings set` of the command line does
// the same.
namespace corvalle {

class Database;

enum class SetupResult {
    Saved,
    // The data file could not be re-keyed: it keeps its previous key and settings, which
    // are in memory again (shown).
    KeyKept,
    // Access is to be restricted with the stored password, which the data file is not
    // keyed with yet: it has to be typed again. Nothing was changed.
    NeedsPassword,
};

// `edited` becomes the settings in memory, with `typedPassword` stored as its hash (a blank
// one keeps the stored password), and is saved. When the restriction or the password
// changed, the data file is re-keyed with the settings in one step: a stop leaves the old
// key with the old settings or the new key with the new ones.
SetupResult acceptSetup(StartupSettings edited, const QString& typedPassword, Database& database);

} // namespace corvalle

#pragma once

#include <QString>

#include "data/start_up_check.h"

// Puts a backup's files in place of the current ones, which are first moved aside into a
// folder of their own (itself a backup that can be restored).
namespace corvalle {

class DataStore;

// Restores the backup in `folder` into the data folder of `store` and the config folder.
// The store is closed first; the caller opens its tables again afterwards. Refused, changing
// nothing, when `folder` is not a complete backup or another process has the data files
// open. `asideFolder` receives where the replaced files went. False with `error` on failure,
// the current files then as they were.
bool restoreBackup(DataStore& store, const QString& folder, QString* asideFolder, QString* error);

// Opens the restored files on `store` (asking for the password when the restored data file
// is restricted with one) and reads the settings again. False when the password was wrong or
// not given, or the files did not open (the reason has been shown).
bool reopenAfterRestore(DataStore& store, const PasswordAsker& ask);

} // namespace corvalle

#pragma once

#include <QString>

#include "data/start_up_check.h"

// Puts a backup's files in place of the current ones, all or nothing. The backup is copied
// into a staging folder beside the data folder and verified there (each file's SHA-256 as
// the backup recorded it, the engine's integrity check, the data file opening with its key);
// only then is a swap marker written and the files renamed: the current ones into a folder
// of their own (itself a backup that can be restored), the staged ones into place. A swap
// that was interrupted is completed at the next start of either program; a restore
// interrupted before its swap is undone, the current files never having been touched.
namespace corvalle {

struct BackupManifest;
class DataStore;

// Whether every file the backup in `folder` lists is there and matches the sum it recorded: a
// quick look, before the open windows are closed for a restore, that refuses a damaged
// backup with the restore's own message (`error`) while nothing has been touched.
bool backupFilesMatch(const QString& folder, const BackupManifest& backup, QString* error);

// Restores the backup in `folder` into the data folder of `store` and the config folder.
// The store is closed first; the caller opens its tables again afterwards (the store's key
// is then the one the restored data file opens with; `ask` gives the password of a backup
// restricted with one). Refused, changing nothing, when `folder` is not a sound backup or
// another process has the data files open. `asideFolder` receives where the replaced files
// went. False with `error` on failure, the current files then as they were.
bool restoreBackup(DataStore& store, const QString& folder, QString* asideFolder, QString* error,
                   const PasswordAsker& ask = {});

// Opens the restored files on `store` (asking for the password when the restored data file
// is restricted with one that it was not opened with) and reads the settings again. False
// when the password was wrong or not given, or the files did not open.
bool reopenAfterRestore(DataStore& store, const PasswordAsker& ask);

// What the start found of a restore that an earlier run did not finish.
enum class InterruptedRestore { None, Completed, Undone, Failed };

// Completes an interrupted swap, or removes the staging of a restore that had not begun to
// swap, for the data folder `dataFolder`. Run by both programs before they open the files.
InterruptedRestore finishInterruptedRestore(const QString& dataFolder);

// What to tell the user about `outcome`; blank for None.
QString interruptedRestoreText(InterruptedRestore outcome);

} // namespace corvalle

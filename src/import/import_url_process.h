#pragma once

#include <QString>

#include "import/import_file.h"

// The copy of a previous version's locations (its URL_L.TPS, a file holding the one table
// Import) into the current database.
namespace corvalle {

// Only a file whose name contains "URL_L.TPS", in any letter case, is taken for the previous
// version's database.
bool isPreviousVersionFile(const QString& fileName);

// Stores each record of the old file's Import table, in its stored order, as a location with
// the standard insert: a duplicate address shows its message and the record is skipped; a
// record whose category does not exist is skipped and counted in the outcome's
// missingCategories, for one message at the end. Refused, with its message, when the name is not a
// previous version's file or the file cannot be opened; the file is never created. Cancel (looked
// at after every record) keeps what was stored. The completion message is left to the caller.
ImportOutcome importUrlProcess(const QString& fileName, const ImportHooks& hooks = {});

} // namespace corvalle

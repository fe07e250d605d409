/*
 * Runs the import of an older data file through the same runImport as the other imports, so
 * progress, interruption and exit codes behave alike.
 */
#include "cli/commands.h"
#include "cli/import_run.h"
#include "import/import_url_process.h"

// corvalle-cli import-old: a previous version's locations copied from its URL_L.TPS.
namespace corvalle {
namespace {

int importOldCommand(const CliContext& c)
{
    if (c.words.size() != 1)
        return c.usage(QStringLiteral("import-old takes one file"));
    // importUrlProcess gets only the path and the hooks, so the store is installed first.
    DataStore::install(&c.store);
    return runImport(c, [&c](const ImportHooks& hooks) {
        return importUrlProcess(c.callerPath(c.words[0]), hooks);
    });
}

} // namespace

CliGroup importOldCommands()
{
    return {{QStringLiteral("import-old"),
             {QStringLiteral("FILE"),
              QStringLiteral("copies the locations of a previous version's URL_L.TPS")},
             importOldCommand}};
}

} // namespace corvalle

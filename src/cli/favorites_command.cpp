/*
 * Lists, imports or checks a folder tree of shortcuts. The list and check commands share
 * onFolder(), which reads the options, finds the folder and then calls the function for the work.
 * The import parses its own line because it takes more options, but finds the folder through the
 * same favoritesFolderOf(). Results go to the output, while the progress and the final count of a
 * check go to the error stream.
 */
#include <functional>

#include <QFileInfo>

#include "cli/category_options.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "favorites/check_favorites.h"
#include "favorites/favorites_folder.h"
#include "favorites/favorites_import.h"
#include "favorites/list_shortcuts.h"

// corvalle-cli favorites: the browser's Favorites tree listed and imported from a terminal.
namespace corvalle {
namespace {

// The folder of --folder, or the Favorites folder setting; blank when it is no folder, the
// problem shown.
QString favoritesFolderOf(const CommandLine& line, const CliContext& c)
{
    // The presence of --folder decides, not its value, so the setting is not consulted once the
    // option is given.
    const QString folder = normalisedFolder(line.has(QStringLiteral("folder"))
                                                ? c.callerPath(line.value(QStringLiteral("folder")))
                                                : favoritesFolder());
    if (QFileInfo(folder).isDir())
        return folder;
    // The message is shown here, so a caller that gets the blank string only has to return its
    // exit code.
    c.fileError(missingFavoritesFolderMessage(folder));
    return {};
}

// Names what the listing passed over, so that a short result is not taken for the whole tree.
// These warnings do not change the exit code of either command that calls this.
void warnUnreadable(const CliContext& c, const ShortcutListing& listing)
{
    for (const QString& path : listing.unreadable + listing.unreadableFolders)
        c.warn(QStringLiteral("%1 could not be read").arg(path));
    for (const QString& path : listing.linkedFolders)
        c.warn(QStringLiteral("%1 is a linked folder, not followed").arg(path));
    for (const QString& path : listing.tooLarge)
        c.warn(QStringLiteral("%1 is larger than 1 MB: not a shortcut").arg(path));
}

// A command that takes only --folder: `run` on the folder, or the problem shown.
int onFolder(const CliContext& c, const std::function<int(const QString& folder)>& run)
{
    const CommandLine line(c.words, {QStringLiteral("folder")}, {});
    if (!line.isValid())
        return c.usage(line.error());
    // The name comes from the running command, because two commands share this function.
    if (!line.positional().isEmpty())
        return c.usage(c.command.name + QStringLiteral(" takes no file"));
    const QString folder = favoritesFolderOf(line, c);
    if (folder.isEmpty())
        return ExitUsage; // the file-error code, the problem shown
    return run(folder);
}

// Prints path and address of each shortcut, one a line, and leaves the warnings until after the
// last of them.
int listFolder(const CliContext& c, const QString& folder)
{
    const ShortcutListing listing = listFavorites(folder);
    for (const ShortcutEntry& entry : listing.entries)
        c.out << tsvLine({entry.path, entry.address}) << '\n';
    warnUnreadable(c, listing);
    return ExitDone;
}

int favoritesImport(const CliContext& c)
{
    const CommandLine line(
        c.words, {QStringLiteral("folder"), QStringLiteral("method"), QStringLiteral("category")},
        {});
    if (!line.isValid())
        return c.usage(line.error());
    if (!line.positional().isEmpty())
        return c.usage(QStringLiteral("favorites import takes no file"));
    ImportRequest request;
    // The category options are checked before the folder is looked for, so a mistake in them is
    // reported as a usage problem even when the folder is missing too.
    if (const QString problem = categoryOptions(line, c, request.categories); !problem.isEmpty())
        return c.usage(problem);
    const QString folder = favoritesFolderOf(line, c);
    if (folder.isEmpty())
        return ExitUsage; // the file-error code, the problem shown

    // importFavorites() is given no store, so the command's own has to be installed before the
    // call.
    DataStore::install(&c.store);
    const FavoritesImportOutcome outcome = importFavorites(folder, request);
    // A refused import ends here, without a completion message.
    if (outcome.import.status == ImportOutcome::Refused)
        return ExitRefused;
    c.out << terminalText(favoritesCompletionMessage(outcome)) << '\n';
    return ExitDone;
}

// Nothing is written, so Ctrl+C may end the check as it ends any program.
int checkFolder(const CliContext& c, const QString& folder)
{
    // This flag stays false for the whole run, so the check is not cancelled through it.
    const std::atomic<bool> never{false};
    const FavoritesCheck check =
        checkFavorites(folder, BatchOptions(), never, [&c](const BatchSummary& s) {
            // Qt::endl flushes as well, so the count moves on the screen while the check is still
            // running.
            c.err << "checked " << s.checked << " of " << s.selected << Qt::endl;
        });
    if (check.summary.unwritable)
        return c.fileError(check.summary.saveError);
    for (const InvalidShortcut& invalid : check.invalid)
        c.out << tsvLine({invalid.entry.path, invalid.entry.address, invalid.reason}) << '\n';
    // The invalid shortcuts are flushed first, so that on a terminal showing both streams they
    // stand above the warnings and the count.
    c.out.flush();
    warnUnreadable(c, check.listing);
    // With 3 bad addresses among 40 entries this reads "3 invalid of 40 shortcut(s)"; on the error
    // stream it stays out of the tab-separated lines.
    c.err << check.invalid.size() << " invalid of " << check.listing.entries.size()
          << " shortcut(s)" << Qt::endl;
    // Invalid shortcuts do not make the command fail; a script has to look at the output for them.
    return ExitDone;
}

} // namespace

CliGroup favoritesCommands()
{
    return {{QStringLiteral("favorites list"),
             {QStringLiteral("[--folder DIR]"),
              QStringLiteral("lists the Favorites tree: relative path and address")},
             [](const CliContext& c) {
                 // The lambdas fit a function that takes a folder to the form the table wants.
                 // Capturing `c` by reference holds because onFolder() calls the inner one before
                 // it returns.
                 return onFolder(c, [&c](const QString& folder) { return listFolder(c, folder); });
             }},
            {QStringLiteral("favorites import"),
             {QStringLiteral("[--folder DIR] [--method selected|guess|ask] [--category C]"),
              QStringLiteral("stores the Favorites tree's shortcuts, filed by their folders")},
             favoritesImport},
            {QStringLiteral("favorites check"),
             {QStringLiteral("[--folder DIR]"),
              QStringLiteral("lists the Favorites shortcuts whose address fails the link test:"),
              QStringLiteral("relative path, address and why; stores nothing")},
             [](const CliContext& c) {
                 return onFolder(c, [&c](const QString& folder) { return checkFolder(c, folder); });
             }}};
}

} // namespace corvalle

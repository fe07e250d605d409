/*
 * Merges the data store with the shared bookmark file, or lists the sync settings for --status.
 * syncCommand() reads the stored settings, lays the given options over them and asks for a
 * transport that fits the result. Only when there is one are changed settings written back and
 * synchronize() run. The configuration table has to be open and the store installed before any
 * setting is read.
 */
#include <QDir>
#include <QFileInfo>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "sync/sync_settings.h"
#include "sync/sync_transport.h"
#include "sync/synchronize.h"

// corvalle-cli sync: the store with the shared bookmark file, as Tools > Synchronize does.
namespace corvalle {
namespace {

// Writes one name and value per line, separated by a tab. Of the password it tells only whether
// one is set.
int syncStatus(const CliContext& c)
{
    const SyncSettings s = readSyncSettings();
    c.out << "address\t" << terminalText(s.address) << '\n'
          << "user\t" << terminalText(s.user) << '\n'
          << "password\t" << (s.password.isEmpty() ? "not set" : "set") << '\n'
          << "file\t" << terminalText(s.fileName) << '\n'
          << "interval\t" << s.intervalMinutes << '\n'
          << "unencrypted\t" << (s.allowUnencrypted ? "allowed" : "refused") << '\n'
          << "last result\t" << terminalText(s.lastResult) << '\n';
    return ExitDone;
}

// The address to keep: a folder given by a relative name is the one below the folder the
// command was called from, whichever folder a later sync is called from.
QString syncAddress(const CliContext& c, const QString& given)
{
    // An address that is already a folder address, holds "://" or names no existing folder is kept
    // as typed. Otherwise it is made absolute: called from /home/me, an existing folder
    // "../shared" is kept as /home/shared.
    if (isFolderAddress(given) || given.contains(QLatin1String("://")) ||
        !QFileInfo(c.callerPath(given)).isDir())
        return given;
    return QDir::cleanPath(c.callerPath(given));
}

int syncCommand(const CliContext& c)
{
    CommandLine line(c.words,
                     {QStringLiteral("url"), QStringLiteral("user"), QStringLiteral("file"),
                      QStringLiteral("interval")},
                     {QStringLiteral("password-stdin"), QStringLiteral("allow-unencrypted"),
                      QStringLiteral("refuse-unencrypted"), QStringLiteral("status")});
    SyncSettings settings;
    // Stays -1 when --interval is not given. The accepted range starts at 0, so an interval of 0
    // still counts as given.
    int interval = -1;
    if (!line.isValid() || !line.number(QStringLiteral("interval"), 0, 1440, interval))
        return c.usage(line.error());
    if (!line.positional().isEmpty())
        return c.usage(QStringLiteral("sync takes no argument"));
    const bool allow = line.has(QStringLiteral("allow-unencrypted"));
    const bool refuse = line.has(QStringLiteral("refuse-unencrypted"));
    if (allow && refuse)
        return c.usage(QStringLiteral("--allow-unencrypted or --refuse-unencrypted, not both"));
    if (!c.open({&c.store.configuration}))
        return ExitUsage;
    DataStore::install(&c.store); // the settings are read through the installed store
    // A word count of 1 means that --status stands alone.
    if (line.has(QStringLiteral("status")))
        return c.words.size() == 1 ? syncStatus(c)
                                   : c.usage(QStringLiteral("--status takes no other option"));

    settings = readSyncSettings();
    // Tells whether any option changes a setting. A bare "sync" runs on the stored settings and
    // does not write them again.
    const bool given = line.has(QStringLiteral("url")) || line.has(QStringLiteral("user")) ||
                       line.has(QStringLiteral("file")) || interval >= 0 ||
                       line.has(QStringLiteral("password-stdin")) || allow || refuse;
    if (line.has(QStringLiteral("url")))
        settings.address = syncAddress(c, line.value(QStringLiteral("url")).trimmed());
    if (line.has(QStringLiteral("user")))
        settings.user = line.value(QStringLiteral("user"));
    if (line.has(QStringLiteral("file")))
        settings.fileName = line.value(QStringLiteral("file")).trimmed();
    if (interval >= 0)
        settings.intervalMinutes = interval;
    // Both flags together were refused above, so `allow` alone holds the choice: it is false for
    // --refuse-unencrypted. With neither flag the stored choice stays.
    if (allow || refuse)
        settings.allowUnencrypted = allow;
    if (line.has(QStringLiteral("password-stdin"))) {
        // When no line can be read, the command ends here, before any of the other options has
        // been stored.
        const std::optional<QString> password = c.inputLine();
        if (!password)
            return c.usage(QStringLiteral("--password-stdin: standard input holds no password"));
        settings.password = *password;
    }
    QString problem;
    // Made before the settings are saved, so that settings no transport can be made for are
    // refused and the stored ones stay as they were.
    const std::unique_ptr<SyncTransport> transport = syncTransport(settings, &problem);
    if (!transport)
        return c.usage(problem);
    // Saved before the sync runs, so the options are kept even when it fails.
    if (given)
        writeSyncSettings(settings);

    const SyncOutcome outcome = synchronize(c.store, *transport);
    // Written before the outcome is judged, so that --status also shows the result of a failed or
    // busy run. The stored text is limited to 255 characters.
    writeSyncResult(outcome.summary().left(255));
    if (!outcome.done)
        return outcome.busy ? c.refused(outcome.problem) : c.fileError(outcome.problem);
    c.out << terminalText(outcome.summary()) << '\n';
    return ExitDone;
}

} // namespace

CliGroup syncCommands()
{
    return {
        {QStringLiteral("sync"),
         {QStringLiteral("[--url URL|DIR] [--user NAME] [--password-stdin] [--file NAME]"),
          QStringLiteral("[--interval MINUTES] [--allow-unencrypted] [--refuse-unencrypted] | "
                         "--status"),
          QStringLiteral("merges the locations with the XBEL bookmark file of a WebDAV folder or"),
          QStringLiteral("a synced folder (bookmarks.xbel by default); the options given are"),
          QStringLiteral("kept for the next sync; --password-stdin reads the WebDAV password")},
         syncCommand},
    };
}

} // namespace corvalle

/*
 * Turns the words after the command into a folder, passes it to backUp() or restoreBackup() and
 * prints where the copied or replaced files are. The word count is checked before either is
 * called, and a failure is reported with the text they leave in `error`.
 */
#include "backup/back_up.h"
#include "backup/restore_backup.h"
#include "cli/commands.h"

#include <QDir>

// corvalle-cli backup and restore: the data files and settings into a folder and back.
namespace corvalle {
namespace {

int backUpCommand(const CliContext& c)
{
    if (c.words.size() > 1)
        return c.usage(QStringLiteral("backup takes at most one folder"));
    const QString folder = c.words.isEmpty() ? defaultBackupFolder() : c.callerPath(c.words[0]);
    QString error;
    if (!backUp(c.store, folder, &error))
        return c.fileError(error);
    c.out << QDir::toNativeSeparators(folder) << '\n';
    return ExitDone;
}

int restoreCommand(const CliContext& c)
{
    // Unlike backup, restore has no default folder: without a word it stops here with the usage.
    if (c.words.size() != 1)
        return c.usage(QStringLiteral("restore takes the backup folder"));
    QString aside;
    QString error;
    // `aside` is printed only after success, when it names the folder holding the replaced files.
    if (!restoreBackup(c.store, c.callerPath(c.words[0]), &aside, &error, c.askPassword))
        return c.fileError(error);
    c.out << "The files replaced are in " << QDir::toNativeSeparators(aside) << '\n';
    return ExitDone;
}

} // namespace

CliGroup backupCommands()
{
    return {
        {QStringLiteral("backup"),
         {QStringLiteral("[DIR]"),
          QStringLiteral("(default ~/corvalle-backups/YYYY-MM-DD-HHMM; a new or empty folder)")},
         backUpCommand},
        {QStringLiteral("restore"),
         {QStringLiteral("DIR"),
          QStringLiteral("(checked first; the current files are moved aside)")},
         restoreCommand,
         true,
         false},
    };
}

} // namespace corvalle

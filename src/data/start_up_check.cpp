/*
 * Ties the start-up password to the key of the data file. keyFor tells which key the settings call
 * for, openDataFile opens the file and asks for the password if the key is refused, and
 * passesStartupCheck then decides whether a password is still to be asked for. That check relies
 * on the key openDataFile left on the database.
 */
#include "data/start_up_check.h"

#include "data/database.h"

namespace corvalle {
namespace {

// Both are needed: with secure set but a blank password, access is not restricted.
bool restrictsWithPassword(const StartupSettings& settings)
{
    return settings.secure != 0 && !settings.password.trimmed().isEmpty();
}

} // namespace

QString passwordKey(const QString& typed)
{
    return typed.trimmed().toUpper();
}

std::optional<QString> keyFor(const StartupSettings& settings, const QString& typed,
                              const QString& currentKey)
{
    if (!restrictsWithPassword(settings))
        return ownerPassword();
    if (!typed.trimmed().isEmpty())
        return passwordKey(typed);
    if (currentKey != ownerPassword())
        return currentKey; // restricted already with the password that stays
    return std::nullopt;
}

DataFileOpen openDataFile(Database& database, const PasswordAsker& ask, QString* errorText)
{
    if (database.attach(urlDataFile, errorText) == NoError)
        return DataFileOpen::Opened;
    if (!database.keyRefused())
        return DataFileOpen::Failed;
    const std::optional<QString> typed = ask();
    if (!typed || typed->trimmed().isEmpty())
        return DataFileOpen::Refused;
    const QString ownerKey = database.key();
    database.setKey(passwordKey(*typed));
    if (database.attach(urlDataFile, errorText) == NoError)
        return DataFileOpen::Opened;
    // Read before the key is put back, so that the answer is about the typed password. Restoring
    // the key leaves the database as it was before the question.
    const bool wrong = database.keyRefused();
    database.setKey(ownerKey);
    return wrong ? DataFileOpen::Refused : DataFileOpen::Failed;
}

bool passesStartupCheck(const Database& database, const StartupSettings& settings,
                        const PasswordAsker& ask)
{
    // A key other than the owner password means the file was opened with the typed one, so the
    // user is not asked twice.
    if (database.key() != ownerPassword() || !restrictsWithPassword(settings))
        return true;
    const std::optional<QString> typed = ask();
    return typed && startupPasswordMatches(settings.password, *typed);
}

} // namespace corvalle

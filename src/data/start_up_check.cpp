/*
 * Derives the data file's key from the start-up password and decides when that password has to be
 * asked for. openDataFile() tries the key the database already has, and only a refused key leads
 * to the question. keyFor() picks the key for changed settings, and followReplacedFile() repeats
 * the opening after another process has swapped the file. passesStartupCheck() compares against
 * the stored hash when opening the file has not already proved the password.
 */
#include "data/start_up_check.h"

#include <sodium.h>

#include <QFile>

#include "data/database.h"
#include "data/prompter.h"

namespace corvalle {
namespace {

constexpr int fileKeyBytes = 32; // the engine's raw key

// Both parts are needed: `secure` set with a blank password restricts nothing.
bool restrictsWithPassword(const StartupSettings& settings)
{
    return settings.secure != 0 && !settings.password.trimmed().isEmpty();
}

} // namespace

QString passwordKey(const QString& typed, const QByteArray& salt)
{
    const QByteArray text = typed.trimmed().toUpper().toUtf8();
    if (text.isEmpty() || salt.size() != crypto_pwhash_SALTBYTES || sodium_init() < 0)
        return {};
    QByteArray key(fileKeyBytes, '\0');
    // Algorithm, costs and salt all shape the key. Changing one of them derives a different key,
    // and files already restricted would refuse the right password.
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), fileKeyBytes, text.constData(),
                      static_cast<unsigned long long>(text.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    // In hex the 32 key bytes become 64 digits and the 16 salt bytes 32, so 96 digits stand
    // between the quotes.
    const QString keyText = QStringLiteral("x'%1%2'").arg(QString::fromLatin1(key.toHex()),
                                                          QString::fromLatin1(salt.toHex()));
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    return keyText;
}

QString filePasswordKey(const Database& database, const QString& typed)
{
    // The salt is read from the first 16 bytes of the file on disk, which needs no key. A shorter
    // file gives a blank key through the size check in passwordKey().
    QFile file(database.pathOf(urlDataFile.fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return passwordKey(typed, file.read(crypto_pwhash_SALTBYTES));
}

QByteArray newFileSalt()
{
    QByteArray salt(crypto_pwhash_SALTBYTES, '\0');
    if (sodium_init() >= 0)
        randombytes_buf(salt.data(), static_cast<size_t>(salt.size()));
    return salt;
}

QString earlierPasswordKey(const QString& typed)
{
    return typed.trimmed().toUpper();
}

std::optional<QString> keyFor(const StartupSettings& settings, const QString& typed,
                              const QString& currentKey)
{
    if (!restrictsWithPassword(settings))
        return ownerPassword();
    // The salt is new on each call, so retyping the same password still gives another key, and
    // acceptSetup() then re-keys the file.
    if (!typed.trimmed().isEmpty())
        return passwordKey(typed, newFileSalt());
    if (currentKey != ownerPassword())
        return currentKey; // restricted already with the password that stays
    // The file still has the owner key and only the hash of the password is known, from which no
    // file key can be derived.
    return std::nullopt;
}

DataFileOpen openDataFile(Database& database, const PasswordAsker& ask, QString* errorText)
{
    if (database.attach(urlDataFile, errorText) == NoError)
        return DataFileOpen::Opened;
    // Asking for a password helps only when the key was refused; other failures go back to the
    // caller with the error text.
    if (!database.keyRefused())
        return DataFileOpen::Failed;
    const std::optional<QString> typed = ask();
    if (!typed || typed->trimmed().isEmpty())
        return DataFileOpen::Refused;
    // Kept so that a failed attempt can put it back and leave `database` with the key it came
    // with.
    const QString ownerKey = database.key();
    const QString key = filePasswordKey(database, *typed);
    database.setKey(key);
    if (database.attach(urlDataFile, errorText) == NoError)
        return DataFileOpen::Opened;
    // A file restricted before the key was derived here moves to the derived key now; the
    // engine re-keys it in one transaction.
    if (database.keyRefused()) {
        database.setKey(earlierPasswordKey(*typed));
        if (database.attach(urlDataFile, errorText) == NoError) {
            database.rekey(key, nullptr);
            return DataFileOpen::Opened;
        }
    }
    // Tells how the last attach() failed, and is read before the key is put back.
    const bool wrong = database.keyRefused();
    database.setKey(ownerKey);
    return wrong ? DataFileOpen::Refused : DataFileOpen::Failed;
}

ReplacedFile followReplacedFile(Database& database, const PasswordAsker& ask)
{
    if (!database.mainFileReplaced())
        return ReplacedFile::Unchanged;
    Prompter::current().show(QStringLiteral("Another Corvalle program has changed the data "
                                            "file's password setting or restored a backup; "
                                            "the data file is opened again."),
                             QStringLiteral("Corvalle"), PromptIcon::Information);
    QString error;
    // The owner key comes first, as the new file may be unrestricted and then needs no question.
    if (database.reopen(ownerPassword(), &error))
        return ReplacedFile::Reopened;
    if (!database.keyRefused())
        return ReplacedFile::Reopened; // another failure shows at the next use of a table
    const std::optional<QString> typed = ask();
    if (!typed || typed->trimmed().isEmpty())
        return ReplacedFile::Refused;
    // A failure that is not about the key counts as reopened here too, so Refused is kept for a
    // wrong or missing password.
    if (database.reopen(filePasswordKey(database, *typed), &error) || !database.keyRefused())
        return ReplacedFile::Reopened;
    return ReplacedFile::Refused;
}

bool passesStartupCheck(const Database& database, const StartupSettings& settings,
                        const PasswordAsker& ask)
{
    // A key other than the owner's means that the password has already opened the file, so asking
    // again would add nothing.
    if (database.key() != ownerPassword() || !restrictsWithPassword(settings))
        return true;
    const std::optional<QString> typed = ask();
    // A cancelled question fails the check.
    return typed && startupPasswordMatches(settings.password, *typed);
}

} // namespace corvalle

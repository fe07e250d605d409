/*
 * Keeps the user settings as rows of the installed store's Configuration table, with a copy in
 * memory for the run. loadSettings() fills that copy through getSetting() and saveSettings()
 * writes it back through putSetting(); both reach the table through lookUp(), which opens it on
 * demand, so a DataStore has to be installed first. The start-up password is hashed and verified
 * with libsodium. The owner password and the two addresses come from CORVAL.INI instead, with
 * build-time defaults.
 */
#include "data/settings.h"

#include <sodium.h>

#include "data/fixed_text.h"
#include "data/ini_file.h"
#include "data/paths.h"
#include "data/prompter.h"
#include "data/store.h"

namespace corvalle {
namespace {

const QString settingsSection = QStringLiteral("Settings");

// Asked for on each call and not kept, because the installed store can change: acceptSetup()
// installs a temporary one around saveSettings() to write into the re-keyed copy.
ConfigurationTable& table()
{
    return DataStore::current().configuration;
}

// Looks the setting up, opening the table shared and trying once more when it is closed.
ErrorCode lookUp(const QString& name, ConfigurationRecord& found)
{
    ConfigurationRecord probe;
    probe.dataType = name;
    ErrorCode code = table().get(ConfigurationTable::KeyDataType, probe, found);
    if (code == FileNotOpenError && table().open() == NoError)
        code = table().get(ConfigurationTable::KeyDataType, probe, found);
    return code;
}

// The reason shown is the table's last error, so call this right after the table call that failed.
void reportSettingError(const char* pattern, const QString& name)
{
    Prompter::current().show(QString::fromLatin1(pattern) + padded(name, 40) +
                                 QStringLiteral(" - ") + table().lastErrorText(),
                             QStringLiteral("Error!"), PromptIcon::Error);
}

// Text that is not a whole number, or does not fit an int, counts as 0: " 12 " gives 12, "yes"
// gives 0.
qint32 number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Hashes made by crypto_pwhash_str() start with this prefix; stored text without it is taken as a
// password in clear.
bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

// Hashing and checking must share this form, or stored hashes stop matching: " Ab1 " becomes
// "AB1". passwordKey() repeats the same steps for the file's key, so both have to change together.
QByteArray normalisedPassword(const QString& typed)
{
    return typed.trimmed().toUpper().toUtf8();
}

QString iniSetting(const QString& key, const char* defaultValue)
{
    return IniFile(corvalIniPath()).value(settingsSection, key, QString::fromUtf8(defaultValue));
}

} // namespace

StartupSettings& StartupSettings::current()
{
    static StartupSettings settings;
    return settings;
}

QString getSetting(const QString& name, const QString& defaultValue)
{
    ConfigurationRecord found;
    const ErrorCode code = lookUp(name, found);
    if (code == NoError)
        return clipped(found.dataValue);
    // Only a missing row leads to WIN.INI. Another table error is shown below and gives the
    // default, with nothing stored.
    if (code == RecordNotFoundError) {
        const QString value =
            cutToWidth(IniFile(winIniPath()).value(settingsSection, name, defaultValue), 255);
        // Stored so that the next lookup finds a row. A blank value is returned but leaves no row
        // behind.
        if (!value.trimmed().isEmpty()) {
            ConfigurationRecord r;
            r.dataType = name;
            r.dataValue = value;
            table().add(r);
        }
        return value;
    }
    reportSettingError("Error retrieving configuration information code ", name);
    return defaultValue;
}

bool putSetting(const QString& value, const QString& name)
{
    ConfigurationRecord r;
    // On success `r` holds the stored row, so the put() below changes that row's value and keeps
    // the rest.
    const ErrorCode found = lookUp(name, r);
    ErrorCode code = found;
    if (found == RecordNotFoundError) {
        // Starts from an empty record, whatever the failed lookup left in `r`.
        r = {};
        r.dataType = name;
        r.dataValue = value;
        code = table().add(r);
    } else if (found == NoError) {
        r.dataValue = value;
        code = table().put(r);
    }
    // Covers a failed lookup too: for an error other than a missing row neither add() nor put()
    // ran, and `code` still holds the lookup's error.
    if (code != NoError) {
        reportSettingError("Error writing configuration information.  Code ", name);
        return false;
    }
    return true;
}

void loadSettings()
{
    StartupSettings& s = StartupSettings::current();
    table().open();
    // The value in memory serves as the default, so a setting found nowhere keeps what it had.
    s.doubleClickAction =
        cutToWidth(getSetting(QStringLiteral("DoubleClickAction"), s.doubleClickAction), 20);
    s.noTray = number(getSetting(QStringLiteral("NoTray"), QString::number(s.noTray)));
    s.secure = static_cast<quint8>(
        number(getSetting(QStringLiteral("Secure"), QString::number(s.secure))));
    s.password = getSetting(QStringLiteral("Password"), s.password);
    // A password that reached the table in clear (from WIN.INI) is replaced by its hash.
    if (!s.password.trimmed().isEmpty() && !isPasswordHash(s.password)) {
        s.password = hashStartupPassword(s.password);
        putSetting(s.password, QStringLiteral("Password"));
    }
    // Falls back to the fixed "Location" and not to the value in memory, unlike the settings
    // above.
    s.startupBrowse =
        cutToWidth(getSetting(QStringLiteral("StartupBrowse"), QStringLiteral("Location")), 20);
    table().close();
}

bool saveSettings()
{
    const StartupSettings& s = StartupSettings::current();
    if (!table().isOpen() && table().open() != NoError)
        return false;
    // Starts the batch that flush() below ends; the open has to succeed before it.
    table().stream();
    bool ok = putSetting(s.doubleClickAction, QStringLiteral("DoubleClickAction"));
    // `ok` stands last so that each write is tried even after an earlier one failed; placed first,
    // it would short-circuit the call.
    ok = putSetting(QString::number(s.noTray), QStringLiteral("NoTray")) && ok;
    ok = putSetting(QString::number(s.secure), QStringLiteral("Secure")) && ok;
    ok = putSetting(s.password, QStringLiteral("Password")) && ok;
    ok = putSetting(s.startupBrowse, QStringLiteral("StartupBrowse")) && ok;
    // flush() comes before `ok` for the same reason: the batch is ended even when a write failed.
    return table().flush() && ok;
}

// The single arg() call fills both %1 markers, so the limit of 32 appears twice.
QString passwordTooLongText()
{
    return QStringLiteral("The password is longer than %1 characters; a password has at most %1.")
        .arg(startupPasswordWidth);
}

// The hash text carries its own random salt and costs, so the same password gives a different text
// each time. Compare with startupPasswordMatches(), not with ==. Blank input gives a blank result,
// which stands for no password.
QString hashStartupPassword(const QString& typed)
{
    const QByteArray text = normalisedPassword(typed);
    if (text.isEmpty() || sodium_init() < 0)
        return {};
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool startupPasswordMatches(const QString& stored, const QString& typed)
{
    const QByteArray text = normalisedPassword(typed);
    // Without a hash, both texts are compared in normalised form, so a blank stored password
    // matches only blank input.
    if (!isPasswordHash(stored))
        return text == normalisedPassword(stored);
    if (sodium_init() < 0)
        return false;
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

QString corvalIniPath()
{
    return configFile(QStringLiteral("CORVAL.INI"));
}

QString winIniPath()
{
    return configFile(QStringLiteral("WIN.INI"));
}

// Also the key of a data file that no password restricts: DataStore falls back to it and keyFor()
// returns it, so changing the entry changes the key tried on existing files.
QString ownerPassword()
{
    return iniSetting(QStringLiteral("OwnerPassword"), CORVALLE_OWNER_PASSWORD);
}

QString homePageAddress()
{
    return iniSetting(QStringLiteral("HomePage"), CORVALLE_HOME_PAGE);
}

QString supportAddress()
{
    return iniSetting(QStringLiteral("SupportMail"), CORVALLE_SUPPORT_MAIL);
}

QString programVersion()
{
    return QStringLiteral(CORVALLE_VERSION);
}

} // namespace corvalle

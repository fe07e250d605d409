#pragma once

#include <QString>

// The user settings: kept as Configuration records (name, value as text), with WIN.INI
// [Settings] as the fallback for a setting not stored yet, and held in memory for the run.
namespace corvalle {

struct StartupSettings {
    QString doubleClickAction = QStringLiteral("Start URL"); // or "Edit Record"
    qint32 noTray = 0;
    quint8 secure = 0;
    // The start-up password as stored: an Argon2id hash of its blank-trimmed, upper-cased
    // text, or blank when there is none.
    QString password;
    QString startupBrowse = QStringLiteral("Location"); // or "Category"

    // The process-wide settings.
    static StartupSettings& current();
};

// The stored value of `name` (matched without regard to letter case); else WIN.INI's, which
// is then stored when it is not blank; else `defaultValue`.
QString getSetting(const QString& name, const QString& defaultValue);
// Stores `value` under `name`. False when the write failed (the message has been shown).
bool putSetting(const QString& value, const QString& name);

// Reads the five user settings into StartupSettings::current().
void loadSettings();
// Writes the five user settings in one batch.
bool saveSettings();

// The start-up password has at most this many characters, wherever it is typed.
constexpr int startupPasswordWidth = 32;
// What a password longer than that is told.
QString passwordTooLongText();

// Start-up password: the hash stored for `typed`, and whether `typed` matches `stored`
// (both compared blank-trimmed and upper-cased).
QString hashStartupPassword(const QString& typed);
bool startupPasswordMatches(const QString& stored, const QString& typed);

// CORVAL.INI in the config folder; WIN.INI beside it.
QString corvalIniPath();
QString winIniPath();

// Build-time defaults kept as CORVAL.INI [Settings] entries.
QString ownerPassword();   // "OwnerPassword"
QString homePageAddress(); // "HomePage"
QString supportAddress();  // "SupportMail"
QString programVersion();

} // namespace corvalle

#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "data/settings.h"

// The start-up password guards the program and the data file. While access is restricted,
// URLDATA.TPS is encrypted with a raw key derived from the password (the blank-trimmed,
// upper-cased text, as the check compares it) by Argon2id with the costs of the stored hash,
// salted with the file's own salt, so that a guess against the file costs what a guess
// against the hash does; otherwise with the owner password. A file restricted before, whose
// key the engine derived itself, moves to the derived key when it is next unlocked.
namespace corvalle {

class Database;

// Asks the user for the start-up password: the typed text, or nothing when the user
// cancelled (or no password can be had).
using PasswordAsker = std::function<std::optional<QString>()>;

// The key text of a data file with the salt `salt` (16 bytes) restricted with `typed`: the
// raw key and the salt in the engine's "x'...'" form. Blank when it cannot be derived.
QString passwordKey(const QString& typed, const QByteArray& salt);
// The same for the main file of `database`, with the salt the file holds.
QString filePasswordKey(const Database& database, const QString& typed);
// A new random salt for a file about to be written with a password's key.
QByteArray newFileSalt();
// The key text of a file restricted before the key was derived here: the engine derived it
// from the text itself.
QString earlierPasswordKey(const QString& typed);

// The key the data file is to have under `settings` (with `typed`, the password just typed,
// blank when it stays as it was): the password's key (with a new salt) while access is
// restricted with a password, else the owner password. Nothing when the settings restrict
// access with a stored password that was not typed again and the file is not keyed with it
// yet.
std::optional<QString> keyFor(const StartupSettings& settings, const QString& typed,
                              const QString& currentKey);

enum class DataFileOpen { Opened, Refused, Failed };

// Opens URLDATA.TPS on `database`. When its key does not match, the file is restricted: the
// password is asked for and the file opened with its key (a file with the earlier key is
// re-keyed to the derived one). Refused when the password was
// wrong or not given; Failed, with `errorText`, on any other failure.
DataFileOpen openDataFile(Database& database, const PasswordAsker& ask, QString* errorText);

enum class ReplacedFile { Unchanged, Reopened, Refused };

// When another process has replaced the data file under `database` (re-keyed it with other
// settings, or restored a backup), says so once and opens the new file: with the owner key,
// else with the password asked for. Refused when the password was wrong or not given; the
// caller then ends, as a start would. Reopened: the caller reads the settings again.
ReplacedFile followReplacedFile(Database& database, const PasswordAsker& ask);

// The start-up check of the frame: whether the start may go on. A file opened with a
// password's key has been checked by opening it; otherwise the password is asked for when
// the settings restrict access with one.
bool passesStartupCheck(const Database& database, const StartupSettings& settings,
                        const PasswordAsker& ask);

} // namespace corvalle

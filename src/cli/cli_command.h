#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "data/fixed_text.h"
#include "data/start_up_check.h"
#include "data/store.h"

// What every command of corvalle-cli is made of: a name of one or more words, the usage
// lines shown for it, and a handler that runs it on the data store.
namespace corvalle {

enum CliExit { ExitDone = 0, ExitRefused = 1, ExitUsage = 2, ExitInterrupted = 130 };

struct CliCommand;

// One run of a command: its words after the command's name, the store and the streams.
struct CliContext {
    const CliCommand& command;
    DataStore& store;
    QStringList words;
    QTextStream& in;
    QTextStream& out;
    QTextStream& err;
    QString callerFolder;      // where the command was called from: it runs in the data folder
    PasswordAsker askPassword; // the start-up password, from the terminal or standard input
    QString noPassword;        // why askPassword() gave nothing, as the end of a sentence

    // `fileName` as the caller meant it: a relative name is taken in the caller's folder.
    QString callerPath(const QString& fileName) const;
    // The next line of standard input; nothing at its end (an empty line is a line).
    std::optional<QString> inputLine() const;

    // The problem and the command's usage lines on standard error; the usage exit code.
    int usage(const QString& problem) const;
    // A rule refused the command: the reason, and the refusal exit code.
    int refused(const QString& reason) const;
    // A file could not be read or written: the reason, and the file-error exit code.
    int fileError(const QString& reason) const;
    // A message on standard error that does not end the command.
    void warn(const QString& text) const;

    // The command's words as names: a first "--" ends the options and is no name, so that a
    // name may begin with "-".
    QStringList names() const;

    // Opens the tables, each failure shown as the store's file-access message.
    bool open(std::initializer_list<TableManagerBase*> tables) const;

    // Sets a text field, warning when the value is longer than the field's width.
    template <int W> void setText(Text<W>& field, const QString& value, const QString& what) const
    {
        field = value;
        if (field.clippedText() != clipped(value))
            warn(QStringLiteral("%1 was cut to %2 characters").arg(what).arg(W));
    }
};

struct CliCommand {
    QString name;      // "list", "categories add"
    QStringList usage; // what follows the name; further lines are shown under the first
    std::function<int(const CliContext&)> run;
    // A command that reads no table runs without the data folder: it neither makes the
    // folder or URLDATA.TPS nor asks for the data file's password.
    bool usesStore = true;
    // Whether the data file is unlocked before the command runs; a command that replaces
    // the files (restore) works also when the current ones do not open.
    bool unlocksFirst = true;
};

using CliGroup = std::vector<CliCommand>;

// The command's usage: "  name arguments", further lines under the arguments.
QString usageLines(const CliCommand& command);

// The exit code of a standard write: refused by a rule, or a file error.
int exitFor(ErrorCode code);

} // namespace corvalle

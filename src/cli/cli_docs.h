#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "cli/cli_command.h"

// The manual pages and the shell completion of corvalle-cli and corvalle, written from the
// command table that --help shows, so that they never say other than the program does.
namespace corvalle {

// What completes a value: a fixed choice, a file, a folder, a category name, or nothing.
enum class CliValueKind { None, Choice, File, Folder, Category };

struct CliValue {
    CliValueKind kind = CliValueKind::None;
    QStringList choices; // for Choice
};

struct CliOption {
    QString name;     // "--order"
    QString argument; // "location|description|...", "FILE", or blank for a flag
    CliValue value;
};

// The options a command's usage lines name, in order, each once.
QList<CliOption> cliOptionsOf(const CliCommand& command);
// The words that may follow the command's name, such as "list", "set" and "delete" of
// "categories html", or none.
QStringList cliActionsOf(const CliCommand& command);
// What completes the command's first argument that is no option.
CliValue cliArgumentOf(const CliCommand& command);

// The options corvalle-cli takes before its command.
struct CliGlobalOption {
    QString name;
    QString argument;
    QString description;
};
const QList<CliGlobalOption>& cliGlobalOptions();

// corvalle-cli(1) and corvalle(1) in the man macros; `version` as "2.1".
QString cliManPage(const QString& version);
QString programManPage(const QString& version);
// The completion functions of corvalle-cli for bash and for zsh.
QString bashCompletion();
QString zshCompletion();

} // namespace corvalle

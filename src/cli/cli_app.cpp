#include "cli/cli_app.h"

#include <cstdio>

#include <QDir>

#include "cli/cli_password.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "data/paths.h"
#include "data/program_build.h"
#include "data/settings.h"
#include "data/store.h"

namespace corvalle {
namespace {

QString usageText()
{
    QString text = QStringLiteral("Usage: corvalle-cli [--data-dir DIR] [--password-stdin] COMMAND "
                                  "[ARGUMENTS]\n"
                                  "       corvalle-cli --help | --version\n"
                                  "\n"
                                  "Commands:\n");
    for (const CliCommand& command : cliCommands())
        text += usageLines(command);
    return text + QStringLiteral("\nExit codes: 0 done, 1 refused by a rule, 2 usage or file "
                                 "error, 130 check stopped.\n");
}

int usageError(QTextStream& err, const QString& problem)
{
    err << "corvalle-cli: " << terminalText(problem) << "\n" << usageText();
    err.flush();
    return ExitUsage;
}

QStringList wordsOf(const QString& name)
{
    return name.split(QLatin1Char(' '));
}

// The command whose name is the longest run of leading words; null when there is none.
const CliCommand* commandFor(const QStringList& words)
{
    const CliCommand* best = nullptr;
    qsizetype bestLength = 0;
    for (const CliCommand& command : cliCommands()) {
        const QStringList name = wordsOf(command.name);
        if (name.size() > bestLength && words.mid(0, name.size()) == name) {
            best = &command;
            bestLength = name.size();
        }
    }
    return best;
}

// Why `words` name no command: an unknown one, or a group without its action.
QString unknownCommand(const QStringList& words)
{
    QStringList actions;
    for (const CliCommand& command : cliCommands()) {
        const QStringList name = wordsOf(command.name);
        if (name.size() > 1 && name[0] == words[0])
            actions << name[1];
    }
    if (actions.isEmpty())
        return QStringLiteral("unknown command \"%1\"").arg(words[0]);
    return QStringLiteral("%1 takes %2 or %3")
        .arg(words[0], actions.mid(0, actions.size() - 1).join(QStringLiteral(", ")),
             actions.last());
}

// A data file restricted with the start-up password opens with its key; other failures are
// left to the command, which shows them as it opens its tables.
int unlockDataFile(DataStore& store, const PasswordAsker& ask, const CliPassword& password,
                   QTextStream& err)
{
    QString problem;
    if (openDataFile(store.database(), ask, &problem) != DataFileOpen::Refused)
        return ExitDone;
    err << "corvalle-cli: "
        << (password.given() ? "the password is wrong"
                             : "URLDATA.TPS is restricted with a password: type it on the "
                               "terminal or give it with --password-stdin")
        << Qt::endl;
    return ExitUsage;
}

} // namespace

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err, QTextStream* in)
{
    QStringList words = arguments;
    QString dataDir;
    bool passwordFromInput = false;
    while (!words.isEmpty() && words.first().startsWith(QLatin1Char('-'))) {
        const QString option = words.takeFirst();
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            out << usageText();
            return ExitDone;
        }
        if (option == QLatin1String("--version")) {
            out << "corvalle-cli " << versionAndBuild() << Qt::endl;
            return ExitDone;
        }
        if (option == QLatin1String("--password-stdin")) {
            passwordFromInput = true;
            continue;
        }
        if (option == QLatin1String("--data-dir"))
            dataDir = words.isEmpty() ? QString() : words.takeFirst();
        else if (option.startsWith(QLatin1String("--data-dir=")))
            dataDir = option.mid(11);
        else
            return usageError(err, QStringLiteral("unknown option ") + option);
        // An empty folder would quietly be the default one.
        if (dataDir.isEmpty())
            return usageError(err, QStringLiteral("--data-dir needs a folder"));
    }
    if (words.isEmpty()) {
        err << usageText();
        return ExitUsage;
    }
    const CliCommand* command = commandFor(words);
    if (!command)
        return usageError(err, unknownCommand(words));
    words = words.mid(wordsOf(command->name).size());
    if (!words.isEmpty() &&
        (words[0] == QLatin1String("--help") || words[0] == QLatin1String("-h"))) {
        out << "Usage:\n" << usageLines(*command);
        return ExitDone;
    }

    const QString callerFolder = QDir::currentPath();
    QString problem;
    if (command->usesStore && !enterFolder(dataFolder(dataDir), &problem)) {
        err << "corvalle-cli: " << terminalText(problem) << Qt::endl;
        return ExitUsage;
    }
    int result;
    {
        CliPrompter prompter(err);
        PrompterScope scope(prompter);
        QTextStream standardInput(stdin);
        QTextStream& input = in ? *in : standardInput;
        CliPassword password(passwordFromInput, input, err);
        const PasswordAsker ask = [&password] { return password.get(); };
        DataStore store;
        result = command->usesStore ? unlockDataFile(store, ask, password, err) : ExitDone;
        if (result == ExitDone)
            result = command->run(
                CliContext{*command, store, words, input, out, err, callerFolder, ask});
    }
    out.flush();
    err.flush();
    QDir::setCurrent(callerFolder); // a caller in the same process keeps its folder
    return result;
}

} // namespace corvalle

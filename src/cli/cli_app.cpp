#include "cli/cli_app.h"

#include <cstdio>

#include <QDir>

#include "backup/restore_backup.h"
#include "cli/cli_password.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "data/paths.h"
#include "data/program_build.h"
#include "data/settings.h"
#include "data/store.h"

namespace corvalle {
namespace {

// The usage, with the folders as a run with `dataDir` (from --data-dir) would take them.
QString usageText(const QString& dataDir = {})
{
    QString text = QStringLiteral("Usage: corvalle-cli [--data-dir DIR] [--password-stdin] COMMAND "
                                  "[ARGUMENTS]\n"
                                  "       corvalle-cli --help | --version\n"
                                  "\n"
                                  "Commands:\n");
    for (const CliCommand& command : cliCommands())
        text += usageLines(command);
    return text +
           QStringLiteral("\nData folder: %1 (--data-dir DIR, else $CORVALLE_DATA_DIR, else "
                          "$XDG_DATA_HOME/corvalle)\n"
                          "Config folder: %2 ($CORVALLE_CONFIG_DIR, else "
                          "$XDG_CONFIG_HOME/corvalle)\n"
                          "\nExit codes: 0 done, 1 refused by a rule, 2 usage or file error, 130 "
                          "check or import stopped.\n")
               .arg(terminalText(dataFolder(dataDir)), terminalText(configFolder()));
}

int usageError(QTextStream& err, const QString& problem)
{
    // The problem may quote an argument, so it is escaped; the usage text keeps its line ends and
    // is written as it is.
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
        // With "categories" and "categories add" both in the table, the words "categories add
        // Music" would match both, and the longer name wins. When there are fewer words than the
        // name has, mid() returns a shorter list and the comparison fails.
        if (name.size() > bestLength && words.mid(0, name.size()) == name) {
            // The pointer stays valid after the loop because cliCommands() returns a table that
            // lives as long as the program.
            best = &command;
            bestLength = name.size();
        }
    }
    return best;
}

// Whether the words ask for help: --help or -h before the end of the options.
bool asksHelp(const QStringList& words)
{
    for (const QString& word : words) {
        if (word == QLatin1String("--"))
            return false;
        if (word == QLatin1String("--help") || word == QLatin1String("-h"))
            return true;
    }
    return false;
}

// The commands a help request names: the command itself, or every command of a group
// ("categories", "favorites"); none when the words name neither.
std::vector<const CliCommand*> commandsNamed(const QStringList& words)
{
    QStringList leading;
    for (const QString& word : words) {
        if (word.startsWith(QLatin1Char('-')))
            break;
        leading << word;
    }
    std::vector<const CliCommand*> group;
    for (const CliCommand& command : cliCommands())
        if (!leading.isEmpty() && wordsOf(command.name).mid(0, leading.size()) == leading)
            group.push_back(&command);
    // A command that also leads a group ("settings") is shown with the group's others.
    if (!group.empty())
        return group;
    if (const CliCommand* command = commandFor(words))
        return {command};
    return {};
}

// Why `words` name no command: an unknown one, or a group without its action.
QString unknownCommand(const QStringList& words)
{
    // Needs at least one word, which runCli() has made sure of. Actions a, b and c are shown as
    // "a, b or c".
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
    if (password.tooLong())
        return ExitUsage; // said as it was read
    err << "corvalle-cli: "
        << (password.given() ? QStringLiteral("the password is wrong")
                             : QStringLiteral("URLDATA.TPS is restricted with a password: ") +
                                   password.missingReason())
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
            out << usageText(dataDir);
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
        err << usageText(dataDir); // the folders this run would take
        return ExitUsage;
    }
    if (asksHelp(words)) {
        const std::vector<const CliCommand*> named = commandsNamed(words);
        if (named.empty())
            return usageError(err, unknownCommand(words));
        out << "Usage:\n";
        for (const CliCommand* command : named)
            out << usageLines(*command);
        return ExitDone;
    }
    const CliCommand* command = commandFor(words);
    if (!command)
        return usageError(err, unknownCommand(words));
    words = words.mid(wordsOf(command->name).size());

    const QString callerFolder = QDir::currentPath();
    const QString folder = dataFolder(dataDir);
    QString problem;
    if (command->usesStore && !enterFolder(folder, &problem)) {
        err << "corvalle-cli: " << terminalText(problem) << Qt::endl;
        return ExitUsage;
    }
    if (const InterruptedRestore restore =
            command->usesStore ? finishInterruptedRestore(folder) : InterruptedRestore::None;
        restore != InterruptedRestore::None)
        err << "corvalle-cli: " << interruptedRestoreText(restore) << Qt::endl;
    int result;
    DataStore* const callersStore = DataStore::installedStore(); // a caller in this process
    {
        CliPrompter prompter(err);
        PrompterScope scope(prompter);
        QTextStream standardInput(stdin);
        QTextStream& input = in ? *in : standardInput;
        CliPassword password(passwordFromInput, input, err);
        const PasswordAsker ask = [&password] { return password.get(); };
        DataStore store(folder);
        // Installed for every command: the rule of files written for the user keeps this
        // data folder's own files (not the default folder's) from being written over.
        DataStore::install(&store);
        result = command->usesStore && command->unlocksFirst
                     ? unlockDataFile(store, ask, password, err)
                     : ExitDone;
        // The first line is the start-up password's also when the data file needs none, so
        // that a later line is never read in its place (it would be stored as a site password).
        if (passwordFromInput && command->usesStore && result == ExitDone)
            password.get();
        if (result == ExitDone)
            result = command->run(CliContext{*command, store, words, input, out, err, callerFolder,
                                             ask, password.missingReason()});
    }
    DataStore::install(callersStore);
    out.flush();
    err.flush();
    QDir::setCurrent(callerFolder); // a caller in the same process keeps its folder
    return result;
}

} // namespace corvalle

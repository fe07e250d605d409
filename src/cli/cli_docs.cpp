/*
 * Turns the usage lines of the command table into manual pages and into completion scripts for
 * bash and zsh. A usage line is cut into words, and the shape of a word decides what it is: an
 * option, an action, a placeholder or a list of choices. cliOptionsOf(), cliActionsOf() and
 * cliArgumentOf() read those words, sharedFunctions() writes their answers as branches of shell
 * case statements, and each shell's own function looks them up while the user types. The man page
 * of corvalle-cli prints the same lines, escaped for roff. The wording of a usage line therefore
 * decides what is completed.
 */
#include "cli/cli_docs.h"

#include <algorithm>

#include <QRegularExpression>

#include "cli/commands.h"
#include "data/program_build.h"

namespace corvalle {
namespace {

// The whole word has to fit: "FILE" and "C" pass, while "NAME..." and "FILE|DIR" do not, as dots
// and bars are outside the pattern.
bool isPlaceholder(const QString& word)
{
    static const QRegularExpression upper(QStringLiteral("^[A-Z][A-Z0-9_-]*$"));
    return upper.match(word).hasMatch();
}

// Sorts an argument by its spelling alone. An argument that fits no test, a blank one included,
// comes back with the kind None and no choices. NAME and OLD count as categories only when
// `namesCategories` is set, because elsewhere they may name something else.
CliValue valueOf(const QString& argument, bool namesCategories)
{
    // At least one bar is required: "rating|keyword" splits into two choices, while "rating" alone
    // is none.
    static const QRegularExpression choice(QStringLiteral("^[a-z0-9-]+(\\|[a-z0-9-]+)+$"));
    if (choice.match(argument).hasMatch())
        return {CliValueKind::Choice, argument.split(QLatin1Char('|'))};
    if (argument == QLatin1String("FILE"))
        return {CliValueKind::File, {}};
    if (argument == QLatin1String("DIR"))
        return {CliValueKind::Folder, {}};
    if (argument == QLatin1String("C") || argument == QLatin1String("CATEGORY") ||
        (namesCategories &&
         (argument == QLatin1String("NAME") || argument == QLatin1String("OLD"))))
        return {CliValueKind::Category, {}};
    return {};
}

bool namesCategories(const CliCommand& command)
{
    return command.name.startsWith(QLatin1String("categories"));
}

// The words of a usage line, brackets and bars standing alone.
QStringList usageWords(const QString& line)
{
    // The extra blanks put around brackets are dropped again by the split, so "[--order
    // location|title]" becomes "[", "--order", "location|title", "]". A bar without blanks around
    // it stays inside its word, which valueOf() needs to see a choice; only a bar already set off
    // by blanks is a word of its own.
    QString spaced = line;
    spaced.replace(QLatin1Char('['), QLatin1String(" [ "))
        .replace(QLatin1Char(']'), QLatin1String(" ] "));
    return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Text for the man macros: backslashes doubled, a leading dot or quote kept from being read as
// a request, minus signs where the text is syntax.
QString roff(QString text, bool syntax)
{
    // This has to come first: the later steps add backslashes of their own, which would otherwise
    // be escaped too. "\e" is how roff prints its escape character.
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    if (syntax)
        text.replace(QLatin1Char('-'), QLatin1String("\\-"));
    // "\&" prints nothing but moves the dot or quote off the start of the line, where roff would
    // obey it. With `syntax` set, ".x-y" ends as "\&.x\-y".
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QLatin1String("\\&"));
    return text;
}

// A usage line is syntax when it names options or placeholders first; otherwise it is a
// sentence about the command.
bool isSyntaxLine(const QString& line)
{
    // Only the first word counts. "[--all]" starts with a bracket and "FILE ..." with a
    // placeholder, so both are syntax; "Shows the list" is a sentence, since "Shows" has
    // lower-case letters.
    const QStringList words = usageWords(line);
    if (words.isEmpty())
        return false;
    const QString& first = words.first();
    return first == QLatin1String("[") || first.startsWith(QLatin1String("--")) ||
           isPlaceholder(first) || first == QLatin1String("|");
}

QString header(const QString& name, const QString& version)
{
    // Left-aligned and unhyphenated, so that options and addresses stay whole.
    return QStringLiteral(".TH %1 1 \"\" \"Corvalle %2\" \"User Commands\"\n.nh\n.ad l\n")
        .arg(name.toUpper().replace(QLatin1Char('-'), QLatin1String("\\-")), version);
}

// The folders, their files and the variables that choose them: the same for both programs.
QString foldersSections()
{
    // This text is finished roff and does not pass through roff(), so its minus signs and font
    // changes are written out by hand. The order in which the data folder is chosen is repeated in
    // _corvalle_cli_data_dir(), written by sharedFunctions(); change the two together.
    return QStringLiteral(
        ".SH ENVIRONMENT\n"
        ".TP\n.B CORVALLE_DATA_DIR\n"
        "The data folder when \\fB\\-\\-data\\-dir\\fR is not given.\n"
        ".TP\n.B XDG_DATA_HOME\n"
        "Without either, the data folder is \\fI$XDG_DATA_HOME/corvalle\\fR "
        "(\\fI~/.local/share/corvalle\\fR when it is not set).\n"
        ".TP\n.B CORVALLE_CONFIG_DIR\n"
        "The config folder.\n"
        ".TP\n.B XDG_CONFIG_HOME\n"
        "Without \\fBCORVALLE_CONFIG_DIR\\fR, the config folder is "
        "\\fI$XDG_CONFIG_HOME/corvalle\\fR (\\fI~/.config/corvalle\\fR when it is not set).\n"
        ".SH FILES\n"
        "In the data folder, created when missing:\n"
        ".TP\n.B URLDATA.TPS\n"
        "the locations and the settings, encrypted\n"
        ".TP\n.B URL_C.TPS\n"
        "the categories\n"
        ".TP\n.B URL_H.TPS\n"
        "the categories' HTML pieces\n"
        ".TP\n.B URL_Y.TPS\n"
        "the history of the Import and Export windows\n"
        ".TP\n.B POSITION.INI\n"
        "window places and list layouts\n"
        ".PP\n"
        "In the config folder:\n"
        ".TP\n.B CORVAL.INI\n"
        "the Import and Export windows' choices and the [Settings] entries\n"
        ".TP\n.B WIN.INI\n"
        "the fallback for user settings not stored yet\n"
        ".TP\n.B registry.ini\n"
        "where the Favorites folder is found\n");
}

// An option list of a page: each option's name, its argument and what it does.
template <class Option> QString optionList(const QList<Option>& options)
{
    // "--data-dir" with the argument "DIR" gives the tag line "\fB\-\-data\-dir\fR \fIDIR\fR",
    // with the description on the next line. The argument goes in unescaped, so it must hold
    // nothing that roff would interpret.
    QString s;
    for (const Option& option : options) {
        s += QStringLiteral(".TP\n\\fB%1\\fR").arg(roff(option.name, true));
        if (!option.argument.isEmpty())
            s += QStringLiteral(" \\fI%1\\fR").arg(option.argument);
        s += QLatin1Char('\n') + roff(option.description, false) + QLatin1Char('\n');
    }
    return s;
}

// The first mention of a name wins and a later one is dropped whole, even when only the later one
// carries an argument. A usage text therefore has to show an option with its argument before a
// sentence mentions it.
void addOnce(QList<CliOption>& options, CliOption option)
{
    const auto known = std::find_if(options.begin(), options.end(),
                                    [&](const CliOption& o) { return o.name == option.name; });
    if (known == options.end())
        options << std::move(option);
}

// Adds no quotes itself: the shell text around each call has them. The words are not escaped, so
// they must hold no blank, double quote, dollar sign, backslash or backquote.
QString quoted(const QStringList& words)
{
    return words.join(QLatin1Char(' '));
}

// The completion data both shells read: for each command its name, actions, options with what
// completes their values, and its first argument. A table of shell case branches.
struct CompletionTable {
    QStringList firstWords;            // the first word of every command, in table order
    QList<const CliCommand*> byLength; // longest name first, so "categories html" wins
};

CompletionTable completionTable()
{
    CompletionTable table;
    for (const CliCommand& command : cliCommands()) {
        const QString first = command.name.section(QLatin1Char(' '), 0, 0);
        if (!table.firstWords.contains(first))
            table.firstWords << first;
        // Only the address is kept, so the table is usable as long as the elements of
        // cliCommands() stay where they are.
        table.byLength << &command;
    }
    // Length is counted in words, by the blanks in a name, not in letters. A shell case takes the
    // first branch that matches, and the one for "settings" would also match a longer name
    // beginning with that word, so names with more words must be written earlier. The stable sort
    // leaves names of equal length in table order.
    std::stable_sort(table.byLength.begin(), table.byLength.end(),
                     [](const CliCommand* a, const CliCommand* b) {
                         return a->name.count(QLatin1Char(' ')) > b->name.count(QLatin1Char(' '));
                     });
    return table;
}

// These words link _corvalle_cli_value() to the closing case block of each shell's function, so
// renaming one means changing bashCompletion() and zshCompletion() too. "none" has no branch
// there, and those functions add no candidates for it.
QString kindWord(const CliValue& value)
{
    switch (value.kind) {
    case CliValueKind::Choice:
        return QStringLiteral("choice");
    case CliValueKind::File:
        return QStringLiteral("file");
    case CliValueKind::Folder:
        return QStringLiteral("folder");
    case CliValueKind::Category:
        return QStringLiteral("category");
    case CliValueKind::None:
        break;
    }
    return QStringLiteral("none");
}

// The shell functions both completions share: which command the words name, what the words
// after it may be. Written in the common part of bash and zsh.
QString sharedFunctions()
{
    // Three of the functions are lookups with branches made from the command table; the two at the
    // end are fixed text that finds the data folder and its categories.
    const CompletionTable table = completionTable();
    QString s;
    s +=
        QStringLiteral("# The command the words name, from the longest name down; blank for none.\n"
                       "_corvalle_cli_command() {\n"
                       "    case \" $* \" in\n");
    // The blanks on both sides make a branch match whole words only: the one for "list" takes
    // "list --all" but not "listing". The star lets arguments follow the name.
    for (const CliCommand* command : table.byLength)
        s += QStringLiteral("    \" %1 \"*) echo \"%1\" ;;\n").arg(command->name);
    s += QStringLiteral("    esac\n}\n\n");

    // With no words given, " $* " is just two blanks, and that branch offers the first words of
    // the commands.
    s += QStringLiteral(
             "# The words that may come next after the words of an unfinished command name.\n"
             "_corvalle_cli_next_words() {\n"
             "    case \" $* \" in\n"
             "    \"  \") echo \"%1\" ;;\n")
             .arg(quoted(table.firstWords));
    // Maps each shorter beginning of a name to the words that may follow it: "categories html"
    // puts "html" under "categories". A one-word name adds nothing, as the inner loop starts at 1.
    // QMap hands out its keys sorted, so the branches come in a fixed order.
    QMap<QString, QStringList> next;
    for (const CliCommand& command : cliCommands()) {
        const QStringList words = command.name.split(QLatin1Char(' '));
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString before = words.mid(0, i).join(QLatin1Char(' '));
            if (!next[before].contains(words[i]))
                next[before] << words[i];
        }
    }
    // Without a star these branches match the beginning exactly; one more word typed and the
    // answer is blank.
    for (auto it = next.cbegin(); it != next.cend(); ++it)
        s += QStringLiteral("    \" %1 \") echo \"%2\" ;;\n").arg(it.key(), quoted(it.value()));
    s += QStringLiteral("    esac\n}\n\n");

    // Both arguments are joined into one key. The quotes around the branches keep its bar a plain
    // character, where a bare one would part two patterns.
    s += QStringLiteral(
        "# For COMMAND and the word before the cursor: \"KIND WORDS...\", where KIND is choice,\n"
        "# file, folder, category or none and WORDS are the choices. Options: \"options\" as "
        "PREV.\n"
        "_corvalle_cli_value() {\n"
        "    case \"$1|$2\" in\n");
    for (const CliCommand& command : cliCommands()) {
        QStringList names;
        for (const CliOption& option : cliOptionsOf(command)) {
            names << option.name;
            // A flag gets no branch: asking for its value gives a blank, and the shells go on to
            // the options or the argument. For "list" with "--order location|description" the
            // branch "list|--order" answers "choice location description".
            if (!option.argument.isEmpty())
                s += QStringLiteral("    \"%1|%2\") echo \"%3 %4\" ;;\n")
                         .arg(command.name, option.name, kindWord(option.value),
                              quoted(option.value.choices));
        }
        // The keys "options", "action" and "argument" cannot clash with an option's key, since
        // option names begin with two dashes.
        s += QStringLiteral("    \"%1|options\") echo \"choice %2\" ;;\n")
                 .arg(command.name, quoted(names));
        QStringList actions = cliActionsOf(command);
        // A command that also leads a group ("settings") is followed by the group's words.
        for (const CliCommand& other : cliCommands())
            if (other.name.startsWith(command.name + QLatin1Char(' ')))
                actions << other.name.mid(command.name.size() + 1).section(QLatin1Char(' '), 0, 0);
        // Without actions no branch is written, because the shells take the blank answer as the
        // sign to ask for the argument instead. A bare "choice" would count as an answer and stop
        // them there.
        if (!actions.isEmpty())
            s += QStringLiteral("    \"%1|action\") echo \"choice %2\" ;;\n")
                     .arg(command.name, quoted(actions));
        // Written for each command, with "none" when nothing completes. The trim removes the blank
        // that is left when there are no choices.
        const CliValue argument = cliArgumentOf(command);
        s += QStringLiteral("    \"%1|argument\") echo \"%2\" ;;\n")
                 .arg(command.name, QStringList{kindWord(argument), quoted(argument.choices)}
                                        .join(QLatin1Char(' '))
                                        .trimmed());
    }
    s += QStringLiteral("    esac\n}\n\n");

    // A variable that is set but empty counts as not set here. The categories are listed with
    // empty standard input and discarded messages, so that no error text lands in the command line
    // being typed.
    s += QStringLiteral(
        "# The data folder the words before the command choose, as corvalle-cli finds it.\n"
        "_corvalle_cli_data_dir() {\n"
        "    if [ -n \"$1\" ]; then echo \"$1\"\n"
        "    elif [ -n \"$CORVALLE_DATA_DIR\" ]; then echo \"$CORVALLE_DATA_DIR\"\n"
        "    else echo \"${XDG_DATA_HOME:-$HOME/.local/share}/corvalle\"\n"
        "    fi\n"
        "}\n\n"
        "# The category names of that folder, one a line; nothing when it holds none yet (the\n"
        "# folder is never created here) or is restricted with a password.\n"
        "_corvalle_cli_categories() {\n"
        "    local folder\n"
        "    folder=$(_corvalle_cli_data_dir \"$1\")\n"
        "    [ -f \"$folder/URL_C.TPS\" ] || return 0\n"
        "    corvalle-cli --data-dir \"$folder\" categories list </dev/null 2>/dev/null\n"
        "}\n\n");
    return s;
}

} // namespace

QList<CliOption> cliOptionsOf(const CliCommand& command)
{
    QList<CliOption> options;
    for (const QString& line : command.usage) {
        const QStringList words = usageWords(line);
        for (qsizetype i = 0; i < words.size(); ++i) {
            // An option named in a sentence ("(... without --profile)") ends at its name.
            static const QRegularExpression name(QStringLiteral("^--[a-z0-9][a-z0-9-]*"));
            // The pattern has no end anchor, so "--profile)" yields "--profile". An ordinary word
            // yields a blank and is passed over, and so does a lone "--", as a letter or digit
            // must follow the dashes.
            const QString named = name.match(words[i]).captured();
            if (named.isEmpty())
                continue;
            CliOption option{named, {}, {}};
            // value() gives a blank past the last word, so an option at the end of a line becomes
            // a flag. In "[--order location|title] [--all]", "--order" takes "location|title" as
            // its argument, while "--all" is followed by "]" and takes none.
            const QString next = words.value(i + 1);
            if (named == words[i] && !next.isEmpty() && next != QLatin1String("[") &&
                next != QLatin1String("]") && next != QLatin1String("|") &&
                !next.startsWith(QLatin1String("--")))
                option.argument = next;
            option.value = valueOf(option.argument, namesCategories(command));
            addOnce(options, std::move(option));
        }
    }
    return options;
}

QStringList cliActionsOf(const CliCommand& command)
{
    static const QRegularExpression lower(QStringLiteral("^[a-z][a-z-]*$"));
    QStringList actions;
    if (command.usage.isEmpty())
        return actions;
    // Only a bar with blanks around it parts actions, so the choices in "rating|keyword" stay
    // together. "list | set NAME FILE | delete NAME" gives "list", "set" and "delete".
    const QStringList parts = command.usage.first().split(QLatin1String(" | "));
    if (parts.size() < 2)
        return actions;
    for (const QString& part : parts) {
        const QString first = part.trimmed().section(QLatin1Char(' '), 0, 0);
        // One part that does not begin with a lower-case word means the line lists something other
        // than actions, such as "--all | FILE", so the parts already gathered are given up as
        // well.
        if (!lower.match(first).hasMatch())
            return {};
        actions << first;
    }
    return actions;
}

CliValue cliArgumentOf(const CliCommand& command)
{
    if (command.usage.isEmpty())
        return {};
    // After an action ("set" of "categories html set NAME ..."), its first placeholder.
    bool skipAction = !cliActionsOf(command).isEmpty();
    for (const QString& word : usageWords(command.usage.first())) {
        if (word == QLatin1String("[") || word == QLatin1String("]"))
            continue;
        // Brackets were passed over before this point, so the one word skipped is the action
        // itself. For "set NAME FILE | list" that leaves NAME, a category under the categories
        // commands.
        if (skipAction) {
            skipAction = false;
            continue;
        }
        // A placeholder, or the words it is one of ("report rating|keyword|...").
        const CliValue value = valueOf(word, namesCategories(command));
        // The whole "or" is the condition of the "?". The loop ends here at the first word that is
        // neither a bracket nor the skipped action; later words are not looked at.
        return isPlaceholder(word) || value.kind == CliValueKind::Choice ? value : CliValue{};
    }
    return {};
}

const QList<CliGlobalOption>& cliGlobalOptions()
{
    // Built on the first call and kept, so the reference stays valid for the callers. The synopsis
    // in cliManPage() and the scripts of both shells spell these names out again, and the scripts'
    // loops step over them; a new option has to be added there too.
    static const QList<CliGlobalOption> options{
        {QStringLiteral("--data-dir"), QStringLiteral("DIR"),
         QStringLiteral("works on the data folder DIR (an empty one is a usage error)")},
        {QStringLiteral("--password-stdin"),
         {},
         QStringLiteral("reads the data file's password from the first line of standard input")},
        {QStringLiteral("--help"), {}, QStringLiteral("shows the usage (also after a command)")},
        {QStringLiteral("--version"), {}, QStringLiteral("shows the version and build")},
    };
    return options;
}

QString cliManPage(const QString& version)
{
    QString s = header(QStringLiteral("corvalle-cli"), version);
    // The backslashes pass through C++ and then roff: "\\et" here is "\et" in the page and shows
    // as "\t". The escapes described are those terminalText() writes.
    s += QStringLiteral(
        ".SH NAME\n"
        "corvalle\\-cli \\- keep, test and export Corvalle's Internet locations from a terminal\n"
        ".SH SYNOPSIS\n"
        ".B corvalle\\-cli\n"
        "[\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR] [\\fB\\-\\-password\\-stdin\\fR] "
        "\\fICOMMAND\\fR [\\fIARGUMENTS\\fR]\n"
        ".br\n"
        ".B corvalle\\-cli\n"
        "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
        ".SH DESCRIPTION\n"
        "\\fBcorvalle\\-cli\\fR works on the data folder of the bookmark manager "
        "\\fBcorvalle\\fR(1) without a display, also while the program or another "
        "\\fBcorvalle\\-cli\\fR runs on it. Messages go to standard error; a tab, line end, "
        "carriage return or backslash inside a value is written as \\et, \\en, \\er, \\e\\e "
        "and other control characters as \\exHH.\n"
        ".SH OPTIONS\n");
    s += optionList(cliGlobalOptions());
    s += QStringLiteral(".SH COMMANDS\n");
    for (const CliCommand& command : cliCommands()) {
        s += QStringLiteral(".TP\n\\fB%1\\fR").arg(roff(command.name, true));
        bool first = true;
        for (const QString& line : command.usage) {
            if (line.isEmpty())
                continue;
            // The first line shown is treated as syntax whatever it begins with. "set NAME --file
            // FILE" starts with a lower-case action and would otherwise pass for a sentence,
            // leaving its dashes as hyphens.
            const bool syntax = isSyntaxLine(line) || first;
            // The first line shares the tag line with the command's name; later ones get a line
            // break of their own. `first` changes only once a line was written, so leading blank
            // lines do not use it up.
            s += first ? QStringLiteral(" ") : QStringLiteral("\n.br\n");
            // Trimmed before roff() looks at it, so that a dot behind leading blanks is still seen
            // as the first character.
            s += roff(line.trimmed(), syntax);
            first = false;
        }
        s += QLatin1Char('\n');
    }
    // These numbers repeat the CliExit values and have to change with them.
    s += QStringLiteral(
        ".SH EXIT STATUS\n"
        ".TP\n.B 0\ndone\n"
        ".TP\n.B 1\nrefused by a rule (a duplicate address, a category that does not exist)\n"
        ".TP\n.B 2\na usage or file error, or a missing or wrong password\n"
        ".TP\n.B 130\na \\fBcheck\\fR or an import stopped with Ctrl+C\n");
    s += foldersSections();
    s += QStringLiteral(".SH SEE ALSO\n\\fBcorvalle\\fR(1)\n");
    return s;
}

QString programManPage(const QString& version)
{
    QString s = header(QStringLiteral("corvalle"), version);
    s += QStringLiteral(
        ".SH NAME\n"
        "corvalle \\- bookmark manager: keep, test and export your Internet locations\n"
        ".SH SYNOPSIS\n"
        ".B corvalle\n"
        "[\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR]\n"
        ".br\n"
        ".B corvalle\n"
        "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
        ".SH DESCRIPTION\n"
        "\\fBcorvalle\\fR keeps a database of Internet locations: address, description, "
        "category, rating, keyword, the dates of the last visit and the last test, comments, "
        "the site's user name and password and custom fields. It imports them from bookmark "
        "files, text files, browser profiles, the Favorites folder and the clipboard, takes "
        "the address of an open browser window, tests whether they still answer over HTTP, "
        "exports them as web pages and text, and prints reports. While it runs its icon is in "
        "the notification area, and Super+U brings its window back.\n"
        ".PP\n");
    // These lines come from outside as plain text, unlike the finished roff above, and so need
    // escaping.
    for (const QString& line : programDescription())
        s += roff(line, false) + QLatin1Char('\n');
    s += QStringLiteral(".SH OPTIONS\n");
    s += optionList(programOptions());
    s += QStringLiteral(".SH EXIT STATUS\n"
                        ".TP\n.B 0\nthe program was closed, or it answered \\fB\\-\\-help\\fR or "
                        "\\fB\\-\\-version\\fR\n"
                        ".TP\n.B 2\nthe command line could not be followed\n");
    s += foldersSections();
    s += QStringLiteral(".SH SEE ALSO\n\\fBcorvalle\\-cli\\fR(1)\n");
    return s;
}

QString bashCompletion()
{
    QString s =
        QStringLiteral("# bash completion for corvalle-cli, written from its command table.\n\n");
    s += sharedFunctions();
    // `i` steps over the global options, `words` holds what stands between them and the cursor,
    // and `after` counts the words behind the command's name. The return after --data-dir must
    // stay ahead of the slice: with the cursor at word 2, `i` is already 3 and the length would be
    // -1. For "categories html" and nothing more, `after` is 0, so actions are offered before the
    // argument. The line-end IFS keeps category names with blanks whole.
    s += QStringLiteral(
        "_corvalle_cli() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local folder= i=1\n"
        "    COMPREPLY=()\n"
        "    while ((i < COMP_CWORD)); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "        --data-dir) folder=${COMP_WORDS[i+1]}; ((i += 2)) ;;\n"
        "        --data-dir=*) folder=${COMP_WORDS[i]#--data-dir=}; ((i += 1)) ;;\n"
        "        --password-stdin) ((i += 1)) ;;\n"
        "        *) break ;;\n"
        "        esac\n"
        "    done\n"
        "    if [ \"$prev\" = --data-dir ]; then\n"
        "        COMPREPLY=($(compgen -d -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    local words=(\"${COMP_WORDS[@]:i:COMP_CWORD-i}\")\n"
        "    local command\n"
        "    command=$(_corvalle_cli_command \"${words[@]}\")\n"
        "    local what=\n"
        "    if [ -z \"$command\" ]; then\n"
        "        if [ ${#words[@]} -eq 0 ] && [[ $cur == -* ]]; then\n"
        "            what=\"choice --data-dir --password-stdin --help --version\"\n"
        "        else\n"
        "            what=\"choice $(_corvalle_cli_next_words \"${words[@]}\")\"\n"
        "        fi\n"
        "    else\n"
        "        local after=$((${#words[@]} - $(echo $command | wc -w)))\n"
        "        if [[ $prev == --* ]] && [ $after -gt 0 ]; then\n"
        "            what=$(_corvalle_cli_value \"$command\" \"$prev\")\n"
        "        fi\n"
        "        if [ -z \"$what\" ]; then\n"
        "            if [[ $cur == -* ]]; then\n"
        "                what=$(_corvalle_cli_value \"$command\" options)\n"
        "            elif [ $after -eq 0 ]; then\n"
        "                what=$(_corvalle_cli_value \"$command\" action)\n"
        "                [ -n \"$what\" ] || what=$(_corvalle_cli_value \"$command\" argument)\n"
        "            else\n"
        "                what=$(_corvalle_cli_value \"$command\" argument)\n"
        "            fi\n"
        "        fi\n"
        "    fi\n"
        "    case ${what%% *} in\n"
        "    choice) COMPREPLY=($(compgen -W \"${what#choice }\" -- \"$cur\")) ;;\n"
        "    file) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
        "    folder) COMPREPLY=($(compgen -d -- \"$cur\")) ;;\n"
        "    category)\n"
        "        local IFS=$'\\n'\n"
        "        COMPREPLY=($(compgen -W \"$(_corvalle_cli_categories \"$folder\")\" -- "
        "\"$cur\"))\n"
        "        ;;\n"
        "    esac\n"
        "}\n"
        "complete -o filenames -o bashdefault -F _corvalle_cli corvalle-cli\n");
    return s;
}

QString zshCompletion()
{
    // The #compdef line must stay the very first of the script, since zsh's completion system
    // looks there for the command it serves.
    QString s =
        QStringLiteral("#compdef corvalle-cli\n"
                       "# zsh completion for corvalle-cli, written from its command table.\n\n");
    s += sharedFunctions();
    // Takes the same decisions as the bash function, so a change to one belongs in both. zsh
    // counts `words` from 1 with the program's name first, hence `i` starts at 2, and its ranges
    // name the last element instead of a length. It does not split unquoted variables at blanks,
    // so (z) splits the choices into words and (f) splits the categories at line ends. The call at
    // the end is needed because zsh autoloads the file as a function: the first completion runs
    // this whole text.
    s += QStringLiteral(
        "_corvalle_cli() {\n"
        "    local cur=${words[CURRENT]} prev=${words[CURRENT-1]}\n"
        "    local folder= i=2\n"
        "    while ((i < CURRENT)); do\n"
        "        case ${words[i]} in\n"
        "        --data-dir) folder=${words[i+1]}; ((i += 2)) ;;\n"
        "        --data-dir=*) folder=${words[i]#--data-dir=}; ((i += 1)) ;;\n"
        "        --password-stdin) ((i += 1)) ;;\n"
        "        *) break ;;\n"
        "        esac\n"
        "    done\n"
        "    if [[ $prev == --data-dir ]]; then\n"
        "        _files -/\n"
        "        return\n"
        "    fi\n"
        "    local -a given=(${words[i,CURRENT-1]})\n"
        "    local command what\n"
        "    command=$(_corvalle_cli_command ${given[@]})\n"
        "    if [[ -z $command ]]; then\n"
        "        if ((${#given} == 0)) && [[ $cur == -* ]]; then\n"
        "            what=\"choice --data-dir --password-stdin --help --version\"\n"
        "        else\n"
        "            what=\"choice $(_corvalle_cli_next_words ${given[@]})\"\n"
        "        fi\n"
        "    else\n"
        "        local -a named=(${(z)command})\n"
        "        local after=$((${#given} - ${#named}))\n"
        "        if [[ $prev == --* ]] && ((after > 0)); then\n"
        "            what=$(_corvalle_cli_value \"$command\" \"$prev\")\n"
        "        fi\n"
        "        if [[ -z $what ]]; then\n"
        "            if [[ $cur == -* ]]; then\n"
        "                what=$(_corvalle_cli_value \"$command\" options)\n"
        "            elif ((after == 0)); then\n"
        "                what=$(_corvalle_cli_value \"$command\" action)\n"
        "                [[ -n $what ]] || what=$(_corvalle_cli_value \"$command\" argument)\n"
        "            else\n"
        "                what=$(_corvalle_cli_value \"$command\" argument)\n"
        "            fi\n"
        "        fi\n"
        "    fi\n"
        "    case ${what%% *} in\n"
        "    choice) compadd -- ${(z)${what#choice}} ;;\n"
        "    file) _files ;;\n"
        "    folder) _files -/ ;;\n"
        "    category) compadd -- ${(f)\"$(_corvalle_cli_categories \"$folder\")\"} ;;\n"
        "    esac\n"
        "}\n\n"
        "_corvalle_cli \"$@\"\n");
    return s;
}

} // namespace corvalle

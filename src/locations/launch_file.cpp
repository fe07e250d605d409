#include "locations/launch_file.h"

#include <QProcess>

#include "data/fixed_text.h"
#include "data/prompter.h"
#include "data/shell.h"

namespace corvalle {
namespace {

// Texts go to the shell in a field of 255 characters, one of them the terminating zero.
constexpr int shellTextWidth = 254;

bool succeeded(int shellResult)
{
    return shellResult > 32;
}

// A location's text can come from an imported file or the clipboard: a program it names
// starts only when the user says so. Addresses and documents open without a question.
bool mayStart(Shell& shell, const QString& file)
{
    return !shell.isProgram(file) ||
           Prompter::current().confirm(QStringLiteral("Start the program ") + file +
                                           QLatin1Char('?'),
                                       QStringLiteral("Start Program"), No);
}

} // namespace

bool launchFile(const QString& text, const std::function<void(bool)>& busy)
{
    Shell& shell = Shell::current();
    const QString whole = clipped(cutToWidth(clipped(text), shellTextWidth));
    QString program = whole;
    QString parameters;
    bool split = false;

    if (!mayStart(shell, whole))
        return false;
    int result = shell.open(whole);
    if (succeeded(result))
        return true;

    // Split off the arguments once: after a quoted program, or at the first blank.
    if (program.startsWith(QLatin1Char('"'))) {
        program.remove(0, 1);
        const qsizetype quote = program.indexOf(QLatin1Char('"'));
        if (quote >= 0) {
            parameters = program.mid(quote + 1).trimmed();
            program.truncate(quote);
            split = true;
        }
    } else if (const qsizetype blank = program.indexOf(QLatin1Char(' ')); blank >= 0) {
        parameters = program.mid(blank + 1).trimmed();
        program.truncate(blank);
        split = true;
    }
    if (!mayStart(shell, clipped(program)))
        return false;
    result = shell.open(clipped(program), parameters);
    if (succeeded(result))
        return true;

    // A program whose own path holds blanks: try every later blank, the last one first.
    if (split) {
        for (qsizetype i = whole.size() - 2; i >= 2; --i) {
            if (whole.at(i) != QLatin1Char(' '))
                continue;
            program = whole.left(i);
            parameters = whole.mid(i + 1).trimmed();
            if (!mayStart(shell, clipped(program)))
                return false;
            result = shell.open(clipped(program), parameters);
            if (succeeded(result))
                return true;
        }
    }

    // The command line starts the program named by its first word.
    if (!mayStart(shell, QProcess::splitCommand(clipped(program)).value(0)))
        return false;
    if (busy)
        busy(true);
    const bool started = shell.createProcess(clipped(program));
    if (busy)
        busy(false);
    if (started)
        return true;
    Prompter::current().show(QStringLiteral("Could not start ") + whole + QLatin1Char('.'),
                             QStringLiteral("Error Code ") + QString::number(result),
                             PromptIcon::None);
    return false;
}

} // namespace corvalle

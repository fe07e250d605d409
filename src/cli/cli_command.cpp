#include "cli/cli_command.h"

#include <QDir>

#include "cli/cli_output.h"

namespace corvalle {

int CliContext::usage(const QString& problem) const
{
    warn(problem);
    err << "Usage:\n" << usageLines(command);
    err.flush();
    return ExitUsage;
}

int CliContext::refused(const QString& reason) const
{
    warn(reason);
    return ExitRefused;
}

int CliContext::fileError(const QString& reason) const
{
    warn(reason);
    return ExitUsage;
}

void CliContext::warn(const QString& text) const
{
    err << "corvalle-cli: " << terminalText(text) << Qt::endl;
}

QStringList CliContext::names() const
{
    QStringList list = words;
    list.removeOne(QStringLiteral("--"));
    return list;
}

QString CliContext::callerPath(const QString& fileName) const
{
    // An empty name stays empty, as resolving it would yield the caller's folder itself. An
    // absolute name comes back unchanged.
    return fileName.isEmpty() ? fileName : QDir(callerFolder).absoluteFilePath(fileName);
}

std::optional<QString> CliContext::inputLine() const
{
    QString line;
    if (!in.readLineInto(&line))
        return std::nullopt;
    return line;
}

bool CliContext::open(std::initializer_list<TableManagerBase*> tables) const
{
    // Stops at the first failure; tables opened before it stay open.
    for (TableManagerBase* t : tables)
        if (t->open() != NoError)
            return false;
    return true;
}

QString usageLines(const CliCommand& command)
{
    const QString head = QStringLiteral("  ") + command.name;
    QString text = head;
    for (qsizetype i = 0; i < command.usage.size(); ++i) {
        // Later lines are indented by the width of the head: for "check" that is 7 blanks, plus
        // the one before the text.
        if (i > 0)
            text += QLatin1Char('\n') + QString(head.size(), QLatin1Char(' '));
        if (!command.usage[i].isEmpty())
            text += QLatin1Char(' ') + command.usage[i];
    }
    return text + QLatin1Char('\n');
}

int exitFor(ErrorCode code)
{
    if (code == NoError)
        return ExitDone;
    return (code == DuplicateKeyError || code == FieldContentsError) ? ExitRefused : ExitUsage;
}

} // namespace corvalle

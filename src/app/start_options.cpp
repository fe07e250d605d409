/*
 * Scans the arguments after the program's name for the data folder in either spelling, each match
 * replacing the one before.
 */
#include "app/start_options.h"

namespace corvalle {

QString dataDirOption(const QStringList& arguments)
{
    static const QString option = QStringLiteral("--data-dir");
    static const QString withValue = option + QLatin1Char('=');
    QString folder;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Stepping i past the value keeps it from being read as an option; with no value after it,
        // the option is ignored.
        if (argument == option && i + 1 < arguments.size())
            folder = arguments.at(++i);
        else if (argument.startsWith(withValue))
            folder = argument.mid(withValue.size());
    }
    return folder;
}

} // namespace corvalle

/*
 * Sorts the words once, in the constructor, into positional words and options; the typed readers
 * then look values up and convert them. They share one error text with the constructor, and
 * isValid() is simply that text being empty. Callers test it before anything else, because sorting
 * stops at the first problem.
 */
#include "cli/command_line.h"

namespace corvalle {

CommandLine::CommandLine(const QStringList& words, const QStringList& valueOptions,
                         const QStringList& flags)
{
    bool onlyPositional = false;
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (onlyPositional || !word.startsWith(QLatin1String("--"))) {
            positional_ << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            onlyPositional = true;
            continue;
        }
        QString name = word.mid(2);
        QString value;
        // Only the first equals sign splits, so --type=a=b has the value "a=b".
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool inline_ = equals >= 0;
        if (inline_) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        }
        // A flag written with a value, such as --rating=5, does not match here and ends as an
        // unknown option.
        if (flags.contains(name) && !inline_) {
            options_.insert(name, QString());
        } else if (valueOptions.contains(name)) {
            if (!inline_) {
                if (i + 1 >= words.size()) {
                    refuse(QStringLiteral("--%1 needs a value").arg(name));
                    return;
                }
                // The next word is taken as it stands, even with leading dashes: in "--order
                // --rating" the value is "--rating".
                value = words[++i];
            }
            // A repeated option replaces the earlier value: --jobs 4 --jobs 8 gives 8.
            options_.insert(name, value);
        } else {
            refuse(QStringLiteral("unknown option --%1").arg(name));
            return;
        }
    }
}

bool CommandLine::refuse(const QString& problem)
{
    error_ = problem;
    return false;
}

bool CommandLine::number(const QString& option, int low, int high, int& value)
{
    if (!has(option))
        return true;
    bool ok = false;
    const int read = this->value(option).trimmed().toInt(&ok);
    // Both limits are allowed values. An empty value fails the conversion and is refused too.
    if (!ok || read < low || read > high)
        return refuse(QStringLiteral("--%1 takes a whole number from %2 to %3")
                          .arg(option)
                          .arg(low)
                          .arg(high));
    value = read;
    return true;
}

bool CommandLine::date(const QString& option, DayNumber& value)
{
    if (!has(option))
        return true;
    bool ok = false;
    const DayNumber read = parseIsoDate(this->value(option).trimmed(), &ok);
    if (!ok)
        return refuse(QStringLiteral("--%1 takes a date as YYYY-MM-DD").arg(option));
    value = read;
    return true;
}

bool CommandLine::choice(const QString& option, const QStringList& choices, int& index)
{
    if (!has(option))
        return true;
    // The value is put in lower case but the choices are not, so callers must list them in lower
    // case.
    const int found = static_cast<int>(choices.indexOf(this->value(option).trimmed().toLower()));
    if (found < 0) {
        const QString listed = choices.size() < 2
                                   ? choices.join(QString())
                                   : choices.mid(0, choices.size() - 1).join(QStringLiteral(", ")) +
                                         QStringLiteral(" or ") + choices.last();
        return refuse(QStringLiteral("--%1 takes %2").arg(option, listed));
    }
    index = found;
    return true;
}

bool CommandLine::format(OutputFormat& format)
{
    // Starts from the caller's current format, so an absent option hands the same one back.
    int index = format == OutputFormat::Json ? 1 : 0;
    if (!choice(QStringLiteral("format"), {QStringLiteral("tsv"), QStringLiteral("json")}, index))
        return false;
    format = index == 1 ? OutputFormat::Json : OutputFormat::Tsv;
    return true;
}

} // namespace corvalle

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "cli/cli_output.h"
#include "data/dates.h"

// The words of a command line: positional words and --name value options.
namespace corvalle {

class CommandLine {
public:
    // `valueOptions` take a value (--name VALUE or --name=VALUE); `flags` take none.
    CommandLine(const QStringList& words, const QStringList& valueOptions,
                const QStringList& flags);

    bool isValid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    const QStringList& positional() const { return positional_; }
    bool has(const QString& option) const { return options_.contains(option); }
    QString value(const QString& option, const QString& defaultValue = {}) const
    {
        return options_.value(option, defaultValue);
    }

    // Typed values. Each leaves `value` as it is when the option is absent, and returns
    // false with error() saying why when its value does not fit.
    bool number(const QString& option, int low, int high, int& value);
    bool date(const QString& option, DayNumber& value); // YYYY-MM-DD, blank for none
    // The index in `choices` of the option's value, in any letter case.
    bool choice(const QString& option, const QStringList& choices, int& index);
    bool format(OutputFormat& format); // --format tsv|json

    // Makes the line invalid, error() saying `problem`; false, for the caller to return.
    bool refuse(const QString& problem);

private:
    QStringList positional_;
    QMap<QString, QString> options_;
    QString error_;
};

} // namespace corvalle

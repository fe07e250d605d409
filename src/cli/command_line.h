#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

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

private:
    QStringList positional_;
    QMap<QString, QString> options_;
    QString error_;
};

} // namespace corvalle

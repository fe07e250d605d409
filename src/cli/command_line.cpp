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
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool inline_ = equals >= 0;
        if (inline_) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        }
        if (flags.contains(name) && !inline_) {
            options_.insert(name, QString());
        } else if (valueOptions.contains(name)) {
            if (!inline_) {
                if (i + 1 >= words.size()) {
                    error_ = QStringLiteral("--%1 needs a value").arg(name);
                    return;
                }
                value = words[++i];
            }
            options_.insert(name, value);
        } else {
            error_ = QStringLiteral("unknown option --%1").arg(name);
            return;
        }
    }
}

} // namespace corvalle

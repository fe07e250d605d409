#include "data/setup_accept.h"

#include "data/database.h"
#include "data/prompter.h"
#include "data/start_up_check.h"

namespace corvalle {

SetupResult acceptSetup(StartupSettings edited, const QString& typedPassword, Database& database)
{
    if (!typedPassword.trimmed().isEmpty())
        edited.password = hashStartupPassword(typedPassword);
    const std::optional<QString> key = keyFor(edited, typedPassword, database.key());
    if (!key)
        return SetupResult::NeedsPassword;
    StartupSettings::current() = edited;
    saveSettings();
    QString error;
    if (*key == database.key() || database.rekey(*key, &error))
        return SetupResult::Saved;
    Prompter::current().show(QStringLiteral("The data file could not be locked with the new "
                                            "password setting; it keeps its previous one. ") +
                                 error,
                             QStringLiteral("Error!"), PromptIcon::Error);
    return SetupResult::KeyKept;
}

} // namespace corvalle

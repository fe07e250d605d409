#include "data/setup_accept.h"

#include "data/database.h"
#include "data/prompter.h"
#include "data/start_up_check.h"
#include "data/store.h"

namespace corvalle {
namespace {

// Saves the settings in memory into the data file in `folder`, opened with `key`.
bool saveSettingsInto(const QString& folder, const QString& key)
{
    DataStore copy(folder, key);
    DataStore* const store = DataStore::installedStore();
    DataStore::install(&copy);
    const bool saved = saveSettings();
    copy.closeAll();
    DataStore::install(store);
    return saved;
}

} // namespace

SetupResult acceptSetup(StartupSettings edited, const QString& typedPassword, Database& database)
{
    if (!typedPassword.trimmed().isEmpty())
        edited.password = hashStartupPassword(typedPassword);
    const std::optional<QString> key = keyFor(edited, typedPassword, database.key());
    if (!key)
        return SetupResult::NeedsPassword;
    const StartupSettings previous = StartupSettings::current();
    StartupSettings::current() = edited;
    if (*key == database.key()) {
        saveSettings();
        return SetupResult::Saved;
    }
    // The new key and the settings that go with it land together: the settings are written
    // into the re-keyed copy before it replaces the file.
    QString error;
    if (database.replaceMain(
            *key, [&key](const QString& folder) { return saveSettingsInto(folder, *key); }, &error))
        return SetupResult::Saved;
    StartupSettings::current() = previous;
    Prompter::current().show(QStringLiteral("The data file could not be locked with the new "
                                            "password setting; the settings and the file are "
                                            "as they were. ") +
                                 error,
                             QStringLiteral("Error!"), PromptIcon::Error);
    return SetupResult::KeyKept;
}

} // namespace corvalle

#include "cli/commands.h"

// corvalle-cli settings: the settings the Configuration table holds.
namespace corvalle {
namespace {

int listSettings(const CliContext& c)
{
    if (!c.words.isEmpty())
        return c.usage(QStringLiteral("settings takes no arguments"));
    ConfigurationTable& configuration = c.store.configuration;
    if (!c.open({&configuration}))
        return ExitUsage;
    auto cursor = configuration.read(ConfigurationTable::KeyDataType);
    ConfigurationRecord r;
    while (cursor.next(r))
        c.out << tsvLine({r.dataType.clippedText(), r.dataValue.clippedText()}) << '\n';
    return configuration.lastError() == NoError ? ExitDone : ExitUsage; // a failed read was shown
}

} // namespace

CliGroup settingsCommands()
{
    return {{QStringLiteral("settings"), {QString()}, listSettings}};
}

} // namespace corvalle

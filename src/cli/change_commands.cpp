#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/location_fields.h"
#include "data/messages.h"

// corvalle-cli set and delete: change or delete one stored location, found by its address,
// with the table manager's standard messages as the location form has them.
namespace corvalle {
namespace {

// The stored location at `address` (in any letter case); nothing, after saying so, when
// there is none.
std::optional<LocationRecord> storedLocation(const CliContext& c, const QString& address)
{
    LocationRecord probe;
    probe.location = address;
    std::optional<LocationRecord> found = c.store.locations.find(LocationsTable::K_Location, probe);
    if (found)
        return found;
    LocationsTable& locations = c.store.locations;
    if (locations.lastError() == RecordNotFoundError)
        c.warn(QStringLiteral("there is no location \"%1\"").arg(address));
    else
        reportReadFailure(locations.layout().displayName, locations.lastErrorText());
    return found;
}

// Why a location was not found: the refusal, or the read failure that has been shown.
int notFound(const CliContext& c)
{
    return c.store.locations.lastError() == RecordNotFoundError ? ExitRefused : ExitUsage;
}

int setLocation(const CliContext& c)
{
    QStringList options = locationFieldOptions();
    options << QStringLiteral("location");
    CommandLine line(c.words, options, {});
    if (!line.isValid())
        return c.usage(line.error());
    const QString address = line.positional().value(0).trimmed();
    if (line.positional().size() != 1 || address.isEmpty())
        return c.usage(QStringLiteral("set takes one address"));
    bool anyField = false;
    for (const QString& option : options)
        anyField = anyField || line.has(option);
    if (!anyField)
        return c.usage(QStringLiteral("set takes at least one field to change"));
    const QString newAddress = line.value(QStringLiteral("location")).trimmed();
    if (line.has(QStringLiteral("location")) && newAddress.isEmpty())
        return c.usage(QStringLiteral("--location takes an address, not blank"));

    if (!c.open({&c.store.locations, &c.store.categories}))
        return ExitUsage;
    std::optional<LocationRecord> r = storedLocation(c, address);
    if (!r)
        return notFound(c);
    if (!readLocationFields(c, line, *r))
        return c.usage(line.error());
    if (line.has(QStringLiteral("location")))
        c.setText(r->location, newAddress, QStringLiteral("--location"));
    // The form checks the category before it saves; an unchanged one stays as it is.
    if (line.has(QStringLiteral("category")) && !c.store.locations.validate(*r))
        return ExitRefused;
    return exitFor(c.store.locations.change(*r));
}

int deleteLocation(const CliContext& c)
{
    const CommandLine line(c.words, {}, {});
    if (!line.isValid())
        return c.usage(line.error());
    const QString address = line.positional().value(0).trimmed();
    if (line.positional().size() != 1 || address.isEmpty())
        return c.usage(QStringLiteral("delete takes one address"));
    LocationsTable& locations = c.store.locations;
    if (!c.open({&locations}))
        return ExitUsage;
    const std::optional<LocationRecord> r = storedLocation(c, address);
    if (!r)
        return notFound(c);
    // Asking is the command line's own: the command itself is the confirmation.
    if (locations.remove(*r) != NoError) {
        reportDeleteFailure(locations.layout().displayName, locations.lastErrorText());
        return ExitUsage;
    }
    return ExitDone;
}

} // namespace

CliGroup changeCommands()
{
    QStringList setUsage = locationFieldUsage();
    setUsage.first().prepend(QStringLiteral("URL [--location NEW-URL] "));
    setUsage << QStringLiteral("changes only the fields given; --password - reads standard input");
    return {
        {QStringLiteral("set"), setUsage, setLocation},
        {QStringLiteral("delete"), {QStringLiteral("URL")}, deleteLocation},
    };
}

} // namespace corvalle

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/location_fields.h"

// corvalle-cli add: stores one location with the standard insert and its category rule.
namespace corvalle {
namespace {

// A location whose category is not stored: refused with how to add the category, or, with
// --create-category, filed under a new one. Both are written together or neither is.
int addWithNewCategory(const CliContext& c, LocationRecord& r, bool createCategory)
{
    const QString name = r.category.clippedText();
    if (name.trimmed().isEmpty())
        return c.refused(QStringLiteral("add needs --category NAME: every location is filed "
                                        "under a category (corvalle-cli categories list shows "
                                        "them; corvalle-cli categories add NAME adds one)"));
    if (!createCategory)
        return c.refused(QStringLiteral("the category \"%1\" is not in the Categories file: add it "
                                        "with corvalle-cli categories add \"%1\", or give "
                                        "--create-category")
                             .arg(name));
    CategoryRecord category;
    category.category = name;
    if (!c.store.locations.stream())
        return exitFor(FileSystemError);
    ErrorCode code = c.store.categories.insert(category);
    if (code == NoError)
        code = c.store.locations.insert(r);
    if (code == NoError && c.store.locations.flush())
        return ExitDone;
    c.store.database().rollback();
    return exitFor(code == NoError ? FileSystemError : code);
}

int addLocation(const CliContext& c)
{
    CommandLine line(c.words, locationFieldOptions(), {QStringLiteral("create-category")});
    if (!line.isValid())
        return c.usage(line.error());
    // Blanks around an address are never part of it.
    const QString address = line.positional().value(0).trimmed();
    if (line.positional().size() != 1 || address.isEmpty())
        return c.usage(QStringLiteral("add takes one address"));

    LocationRecord r;
    c.setText(r.location, address, QStringLiteral("the address"));
    if (!readLocationFields(c, line, r))
        return c.usage(line.error());

    if (!c.open({&c.store.locations, &c.store.categories}))
        return ExitUsage;
    if (c.store.categories.exists(r.category))
        return exitFor(c.store.locations.insert(r));
    return addWithNewCategory(c, r, line.has(QStringLiteral("create-category")));
}

} // namespace

CliGroup addCommands()
{
    QStringList usage = locationFieldUsage();
    usage.first().prepend(QStringLiteral("URL "));
    usage.last().append(QStringLiteral(" [--create-category]"));
    usage << QStringLiteral("--password - reads the password from standard input;")
          << QStringLiteral("--create-category adds the category when it is not stored");
    return {{QStringLiteral("add"), usage, addLocation}};
}

} // namespace corvalle

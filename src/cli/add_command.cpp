#include "cli/command_line.h"
#include "cli/commands.h"

// corvalle-cli add: stores one location with the standard insert and its category rule.
namespace corvalle {
namespace {

// "--password -" reads the password from standard input, so that it stays out of the list
// of processes.
QString passwordOption(const CliContext& c, const CommandLine& line)
{
    const QString given = line.value(QStringLiteral("password"));
    return given == QLatin1String("-") ? c.in.readLine() : given;
}

bool readValidation(CommandLine& line, quint8& field)
{
    const QString option = QStringLiteral("validated");
    // The stored numbers serve as well as the words.
    const QStringList names{QStringLiteral("unknown"), QStringLiteral("passed"),
                            QStringLiteral("failed")};
    const QString given = line.value(option).trimmed();
    int index = field;
    if (given.size() == 1 && given[0] >= QLatin1Char('0') && given[0] <= QLatin1Char('2'))
        index = given.toInt();
    else if (!line.choice(option, names, index))
        return false;
    field = static_cast<quint8>(index);
    return true;
}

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
    CommandLine line(
        c.words,
        {QStringLiteral("description"), QStringLiteral("category"), QStringLiteral("rating"),
         QStringLiteral("keyword"), QStringLiteral("comments"), QStringLiteral("site-info"),
         QStringLiteral("user-name"), QStringLiteral("password"), QStringLiteral("custom1"),
         QStringLiteral("custom2"), QStringLiteral("custom3"), QStringLiteral("moved-to"),
         QStringLiteral("last-visit"), QStringLiteral("last-validated"),
         QStringLiteral("validated")},
        {QStringLiteral("create-category")});
    if (!line.isValid())
        return c.usage(line.error());
    // Blanks around an address are never part of it.
    const QString address = line.positional().value(0).trimmed();
    if (line.positional().size() != 1 || address.isEmpty())
        return c.usage(QStringLiteral("add takes one address"));

    LocationRecord r;
    int rating = 0;
    if (!line.number(QStringLiteral("rating"), 0, 10, rating) ||
        !line.date(QStringLiteral("last-visit"), r.lastVisit) ||
        !line.date(QStringLiteral("last-validated"), r.lastValidated) ||
        !readValidation(line, r.validated))
        return c.usage(line.error());
    r.rating = static_cast<Rating>(rating);

    c.setText(r.location, address, QStringLiteral("the address"));
    const auto text = [&](auto& field, const QString& option) {
        if (line.has(option))
            c.setText(field, line.value(option), QStringLiteral("--") + option);
    };
    text(r.description, QStringLiteral("description"));
    text(r.category, QStringLiteral("category"));
    text(r.keyword, QStringLiteral("keyword"));
    text(r.comments, QStringLiteral("comments"));
    text(r.siteInfo, QStringLiteral("site-info"));
    text(r.userName, QStringLiteral("user-name"));
    text(r.custom1, QStringLiteral("custom1"));
    text(r.custom2, QStringLiteral("custom2"));
    text(r.custom3, QStringLiteral("custom3"));
    if (line.has(QStringLiteral("moved-to")))
        c.setText(r.movedTo, line.value(QStringLiteral("moved-to")).trimmed(),
                  QStringLiteral("--moved-to"));
    if (line.has(QStringLiteral("password")))
        c.setText(r.password, passwordOption(c, line), QStringLiteral("--password"));

    if (!c.open({&c.store.locations, &c.store.categories}))
        return ExitUsage;
    if (c.store.categories.exists(r.category))
        return exitFor(c.store.locations.insert(r));
    return addWithNewCategory(c, r, line.has(QStringLiteral("create-category")));
}

} // namespace

CliGroup addCommands()
{
    return {{QStringLiteral("add"),
             {QStringLiteral("URL [--description T] [--category C] [--rating N] [--keyword K]"),
              QStringLiteral("[--comments T] [--site-info T] [--user-name T] [--password T|-]"),
              QStringLiteral("[--custom1 T] [--custom2 T] [--custom3 T] [--moved-to URL]"),
              QStringLiteral("[--last-visit YYYY-MM-DD] [--last-validated YYYY-MM-DD]"),
              QStringLiteral("[--validated unknown|passed|failed] [--create-category]"),
              QStringLiteral("--password - reads the password from standard input;"),
              QStringLiteral("--create-category adds the category when it is not stored")},
             addLocation}};
}

} // namespace corvalle

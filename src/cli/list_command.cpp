#include <optional>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/location_output.h"
#include "reports/query_filter.h"

// corvalle-cli list: the locations in the order of a key, of one category or a query.
namespace corvalle {
namespace {

int listLocations(const CliContext& c)
{
    CommandLine line(c.words,
                     {QStringLiteral("order"), QStringLiteral("category"), QStringLiteral("format"),
                      QStringLiteral("filter")},
                     {QStringLiteral("show-passwords"), QStringLiteral("header")});
    // The key numbers of LocationsTable, in order.
    const QStringList orders{QStringLiteral("location"), QStringLiteral("description"),
                             QStringLiteral("category"), QStringLiteral("category-location"),
                             QStringLiteral("rating"),   QStringLiteral("keyword")};
    int key = LocationsTable::K_Location;
    OutputFormat format = OutputFormat::Tsv;
    if (!line.isValid() || !line.choice(QStringLiteral("order"), orders, key) ||
        !line.format(format))
        return c.usage(line.error());
    if (!line.positional().isEmpty())
        return c.usage(QStringLiteral("list takes no address"));
    const bool header = line.has(QStringLiteral("header"));
    if (header && format == OutputFormat::Json)
        return c.usage(QStringLiteral("--header goes with --format tsv"));
    const OutputOptions options{line.has(QStringLiteral("show-passwords"))};
    const bool oneCategory = line.has(QStringLiteral("category"));
    const QString category = line.value(QStringLiteral("category"));
    QString filterProblem;
    const SqlFilter filter =
        compileLocationFilter(line.value(QStringLiteral("filter")), &filterProblem);
    if (!filterProblem.isEmpty())
        return c.usage(QStringLiteral("--filter: ") + filterProblem);

    LocationsTable& locations = c.store.locations;
    // A filter may read the category records.
    if (!c.open({&locations}) || (!filter.isEmpty() && !c.open({&c.store.categories})))
        return ExitUsage;

    // A category order reads the ids of that category alone; other orders pass over the rest.
    const bool categoryKey =
        key == LocationsTable::K_Category || key == LocationsTable::K_CategoryLocation;
    const SqlFilter range = oneCategory && categoryKey
                                ? locations.valueEquals(LocationsTable::Category, category)
                                : SqlFilter();
    // Written as read, so that memory stays the same however many locations there are.
    std::optional<JsonListWriter> json;
    if (format == OutputFormat::Json)
        json.emplace(c.out);
    if (header)
        c.out << locationTsvHeader() << '\n';
    const auto write = [&](const LocationRecord& r) {
        if (oneCategory && !sameText(r.category, category, Qt::CaseInsensitive))
            return true;
        if (json)
            json->append(locationJson(r, options));
        else
            c.out << locationTsv(r, options) << '\n';
        return true;
    };
    const std::vector<TableLayout> filterReads =
        filter.isEmpty() ? std::vector<TableLayout>() : std::vector{categoriesLayout()};
    locations.readInParallel(locations.keyOrder(key), range.isEmpty() ? nullptr : &range, &filter,
                             filterReads, write);
    // A failed read leaves a JSON list unclosed, so that no reader takes it for complete.
    if (locations.lastError() != NoError)
        return ExitUsage; // the failed read has been shown
    if (json)
        json->finish();
    return ExitDone;
}

} // namespace

CliGroup listCommands()
{
    return {{QStringLiteral("list"),
             {QStringLiteral("[--order location|description|category|category-location|rating|"
                             "keyword]"),
              QStringLiteral("[--category C] [--filter EXPR] [--format tsv|json] "
                             "[--show-passwords] [--header]"),
              QStringLiteral("--header names the columns of the tsv lines first"),
              QStringLiteral("EXPR is a query, e.g. 'Category = \"News\" and Rating >= 7' (see "
                             "README.md)")},
             listLocations}};
}

} // namespace corvalle

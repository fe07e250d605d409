#include "cli/cli_app.h"

#include <functional>

#include <QJsonArray>
#include <QJsonDocument>

#include "cli/category_html_command.h"
#include "cli/check_command.h"
#include "cli/cli_prompter.h"
#include "cli/command_line.h"
#include "cli/import_command.h"
#include "cli/location_output.h"
#include "data/paths.h"
#include "data/store.h"
#include "reports/query_filter.h"

namespace corvalle {
namespace {

const char usageText[] =
    "Usage: corvalle-cli [--data-dir DIR] COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  categories list\n"
    "  categories add NAME\n"
    "  categories rename OLD NEW\n"
    "  categories delete NAME          (deletes its locations and HTML pieces too)\n"
    "  categories html ...             (a category's HTML pieces; alone it shows how)\n"
    "  add URL [--description T] [--category C] [--rating N] [--keyword K]\n"
    "          [--comments T] [--site-info T] [--user-name T] [--password T]\n"
    "          [--custom1 T] [--custom2 T] [--custom3 T] [--moved-to URL]\n"
    "          [--last-visit YYYY-MM-DD] [--last-validated YYYY-MM-DD]\n"
    "          [--validated unknown|passed|failed]\n"
    "  list [--order location|description|category|category-location|rating|keyword]\n"
    "       [--category C] [--filter EXPR] [--format tsv|json] [--show-passwords]\n"
    "       EXPR is a query, e.g. 'Category = \"News\" and Rating >= 7' (see README.md)\n"
    "  settings\n"
    "  check [--untested | --before YYYY-MM-DD] [--jobs N] [--format tsv|json]\n"
    "        tests the http and https locations, 16 at once by default (at most 4 to a\n"
    "        host), saving each result; lists the failed ones; Ctrl+C stops (exit 130)\n"
    "  import FILE [--type html|csv|text] [--method selected|guess|ask] [--category C]\n"
    "        stores the addresses of an HTML page or bookmark export, a comma-delimited or\n"
    "        any text file (the type by the file's ending unless given): guess files them\n"
    "        by the file's folders (the default), selected under --category, ask asks\n"
    "  clipboard-scan\n"
    "        lists the addresses in standard input as the clipboard monitor finds them\n"
    "\n"
    "Exit codes: 0 done, 1 refused by a rule, 2 usage or file error, 130 check stopped.\n";

struct Context {
    DataStore& store;
    QStringList words; // the command's words after its name
    QTextStream& out;
    QTextStream& err;

    int usage(const QString& problem) const
    {
        err << "corvalle-cli: " << problem << "\n" << usageText;
        err.flush();
        return ExitUsage;
    }
    int refused(const QString& reason) const
    {
        err << "corvalle-cli: " << reason << Qt::endl;
        return ExitRefused;
    }
};

bool openTables(std::initializer_list<TableManagerBase*> tables)
{
    for (TableManagerBase* t : tables)
        if (t->open() != NoError)
            return false;
    return true;
}

// Exit code of a standard write: refused by a rule, or a file error.
int exitFor(ErrorCode code)
{
    if (code == NoError)
        return ExitDone;
    return (code == DuplicateKeyError || code == FieldContentsError) ? ExitRefused : ExitUsage;
}

std::optional<CategoryRecord> findCategory(DataStore& store, const QString& name)
{
    CategoryRecord probe;
    probe.category = name;
    return store.categories.find(CategoriesTable::K_Category, probe);
}

int categoriesCommand(const Context& c)
{
    const QString action = c.words.value(0);
    if (action == QLatin1String("html"))
        return runCategoryHtml(c.store, c.words.mid(1), c.out, c.err);
    const int expected = action == QLatin1String("list")     ? 1
                         : action == QLatin1String("rename") ? 3
                                                             : 2;
    if (action.isEmpty() || c.words.size() != expected)
        return c.usage(
            QStringLiteral("categories takes list, add NAME, rename OLD NEW or delete NAME"));
    CategoriesTable& categories = c.store.categories;
    if (!openTables({&c.store.locations, &categories, &c.store.catHtml}))
        return ExitUsage;

    if (action == QLatin1String("list")) {
        auto cursor = categories.read(CategoriesTable::K_Category);
        CategoryRecord r;
        while (cursor.next(r))
            c.out << r.category.clippedText() << '\n';
        return ExitDone;
    }
    const QString name = c.words.value(1);
    if (name.trimmed().isEmpty())
        return c.usage(QStringLiteral("a category name may not be blank"));
    if (action == QLatin1String("add")) {
        CategoryRecord r;
        r.category = name;
        return exitFor(categories.insert(r));
    }
    const std::optional<CategoryRecord> found = findCategory(c.store, name);
    if (!found)
        return c.refused(QStringLiteral("there is no category \"%1\"").arg(name));
    if (action == QLatin1String("rename")) {
        const QString newName = c.words.value(2);
        if (newName.trimmed().isEmpty())
            return c.usage(QStringLiteral("a category name may not be blank"));
        CategoryRecord changed = *found;
        changed.category = newName;
        return exitFor(categories.change(changed));
    }
    if (action == QLatin1String("delete")) {
        const ErrorCode code = categories.removeWithChildren(*found);
        if (code != NoError)
            c.err << "corvalle-cli: " << categories.lastErrorText() << Qt::endl;
        return code == NoError ? ExitDone : ExitUsage;
    }
    return c.usage(QStringLiteral("unknown categories action \"%1\"").arg(action));
}

// Reads an option into a field, or says why it cannot.
struct FieldOptions {
    const CommandLine& line;
    QString problem;

    bool number(const QString& option, int low, int high, auto& field)
    {
        if (!line.has(option))
            return true;
        bool ok = false;
        const int value = line.value(option).trimmed().toInt(&ok);
        if (!ok || value < low || value > high) {
            problem = QStringLiteral("--%1 takes a whole number from %2 to %3")
                          .arg(option)
                          .arg(low)
                          .arg(high);
            return false;
        }
        field = static_cast<std::remove_reference_t<decltype(field)>>(value);
        return true;
    }
    bool date(const QString& option, DayNumber& field)
    {
        bool ok = true;
        field = parseIsoDate(line.value(option), &ok);
        if (!ok)
            problem = QStringLiteral("--%1 takes a date as YYYY-MM-DD").arg(option);
        return ok;
    }
    bool validation(quint8& field)
    {
        const QString v =
            line.value(QStringLiteral("validated"), QStringLiteral("unknown")).toLower();
        const QStringList names{QStringLiteral("unknown"), QStringLiteral("passed"),
                                QStringLiteral("failed")};
        int index = static_cast<int>(names.indexOf(v));
        if (index < 0 && v.size() == 1 && v[0] >= QLatin1Char('0') && v[0] <= QLatin1Char('2'))
            index = v.toInt();
        if (index < 0) {
            problem = QStringLiteral("--validated takes unknown, passed or failed");
            return false;
        }
        field = static_cast<quint8>(index);
        return true;
    }
};

int addCommand(const Context& c)
{
    const CommandLine line(
        c.words,
        {QStringLiteral("description"), QStringLiteral("category"), QStringLiteral("rating"),
         QStringLiteral("keyword"), QStringLiteral("comments"), QStringLiteral("site-info"),
         QStringLiteral("user-name"), QStringLiteral("password"), QStringLiteral("custom1"),
         QStringLiteral("custom2"), QStringLiteral("custom3"), QStringLiteral("moved-to"),
         QStringLiteral("last-visit"), QStringLiteral("last-validated"),
         QStringLiteral("validated")},
        {});
    if (!line.isValid())
        return c.usage(line.error());
    if (line.positional().size() != 1 || line.positional()[0].trimmed().isEmpty())
        return c.usage(QStringLiteral("add takes one address"));

    LocationRecord r;
    r.location = line.positional()[0];
    r.description = line.value(QStringLiteral("description"));
    r.category = line.value(QStringLiteral("category"));
    r.keyword = line.value(QStringLiteral("keyword"));
    r.comments = line.value(QStringLiteral("comments"));
    r.siteInfo = line.value(QStringLiteral("site-info"));
    r.userName = line.value(QStringLiteral("user-name"));
    r.password = line.value(QStringLiteral("password"));
    r.custom1 = line.value(QStringLiteral("custom1"));
    r.custom2 = line.value(QStringLiteral("custom2"));
    r.custom3 = line.value(QStringLiteral("custom3"));
    r.movedTo = line.value(QStringLiteral("moved-to"));
    FieldOptions fields{line, {}};
    if (!fields.number(QStringLiteral("rating"), 0, 10, r.rating) ||
        !fields.date(QStringLiteral("last-visit"), r.lastVisit) ||
        !fields.date(QStringLiteral("last-validated"), r.lastValidated) ||
        !fields.validation(r.validated))
        return c.usage(fields.problem);

    if (!openTables({&c.store.locations, &c.store.categories}))
        return ExitUsage;
    return exitFor(c.store.locations.insert(r));
}

int listCommand(const Context& c)
{
    const CommandLine line(c.words,
                           {QStringLiteral("order"), QStringLiteral("category"),
                            QStringLiteral("format"), QStringLiteral("filter")},
                           {QStringLiteral("show-passwords")});
    if (!line.isValid())
        return c.usage(line.error());
    if (!line.positional().isEmpty())
        return c.usage(QStringLiteral("list takes no address"));
    const QStringList orders{QStringLiteral("location"), QStringLiteral("description"),
                             QStringLiteral("category"), QStringLiteral("category-location"),
                             QStringLiteral("rating"),   QStringLiteral("keyword")};
    const int key =
        static_cast<int>(orders.indexOf(line.value(QStringLiteral("order"), orders[0])));
    if (key < 0)
        return c.usage(
            QStringLiteral("unknown order \"%1\"").arg(line.value(QStringLiteral("order"))));
    const QString format = line.value(QStringLiteral("format"), QStringLiteral("tsv"));
    if (format != QLatin1String("tsv") && format != QLatin1String("json"))
        return c.usage(QStringLiteral("--format takes tsv or json"));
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
    if (!openTables({&locations}) || (!filter.isEmpty() && !openTables({&c.store.categories})))
        return ExitUsage;

    // The category orders start at the category and stop after it; other orders filter.
    const bool categoryKey =
        key == LocationsTable::K_Category || key == LocationsTable::K_CategoryLocation;
    std::optional<LocationRecord> from;
    if (oneCategory && categoryKey) {
        from.emplace();
        from->category = category;
    }
    const ReadOrder order = locations.keyOrder(key);
    constexpr int pageSize = 512;
    std::vector<LocationRecord> page;
    size_t next = 0;
    auto nextRecord = [&](LocationRecord& out) {
        if (next == page.size()) {
            if (next > 0 && next < size_t(pageSize))
                return false;
            const LocationRecord* after = next > 0 ? &page.back() : from ? &*from : nullptr;
            page = locations.readPage(order, &filter, after, true, pageSize);
            next = 0;
            if (page.empty())
                return false;
        }
        out = page[next++];
        return true;
    };
    QJsonArray array;
    LocationRecord r;
    while (nextRecord(r)) {
        if (oneCategory && !sameText(r.category, category, Qt::CaseInsensitive)) {
            if (categoryKey)
                break;
            continue;
        }
        if (format == QLatin1String("json"))
            array.append(locationJson(r, options));
        else
            c.out << locationTsv(r, options) << '\n';
    }
    if (format == QLatin1String("json"))
        c.out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    return ExitDone;
}

int settingsCommand(const Context& c)
{
    if (!c.words.isEmpty())
        return c.usage(QStringLiteral("settings takes no arguments"));
    ConfigurationTable& configuration = c.store.configuration;
    if (!openTables({&configuration}))
        return ExitUsage;
    auto cursor = configuration.read(ConfigurationTable::KeyDataType);
    ConfigurationRecord r;
    while (cursor.next(r))
        c.out << escapeTsv(r.dataType.clippedText()) << '\t' << escapeTsv(r.dataValue.clippedText())
              << '\n';
    return ExitDone;
}

} // namespace

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList words = arguments;
    QString dataDir;
    while (!words.isEmpty() && words.first().startsWith(QLatin1String("--"))) {
        const QString option = words.takeFirst();
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            out << usageText;
            return ExitDone;
        }
        if (option == QLatin1String("--data-dir") && !words.isEmpty()) {
            dataDir = words.takeFirst();
        } else if (option.startsWith(QLatin1String("--data-dir="))) {
            dataDir = option.mid(11);
        } else {
            err << "corvalle-cli: unknown option " << option << "\n" << usageText;
            return ExitUsage;
        }
    }
    if (words.isEmpty()) {
        err << usageText;
        return ExitUsage;
    }
    const QString command = words.takeFirst();
    const std::map<QString, std::function<int(const Context&)>> commands{
        {QStringLiteral("categories"), categoriesCommand},
        {QStringLiteral("add"), addCommand},
        {QStringLiteral("list"), listCommand},
        {QStringLiteral("settings"), settingsCommand},
        {QStringLiteral("import"),
         [](const Context& c) { return runImport(c.store, c.words, c.out, c.err); }},
        {QStringLiteral("clipboard-scan"),
         [](const Context& c) { return runClipboardScan(c.words, c.out, c.err); }},
        {QStringLiteral("check"),
         [](const Context& c) {
             QString problem;
             const std::optional<CheckRequest> request = parseCheckOptions(c.words, &problem);
             return request ? runCheck(c.store, *request, c.out, c.err) : c.usage(problem);
         }},
    };
    const auto handler = commands.find(command);
    if (handler == commands.end()) {
        err << "corvalle-cli: unknown command \"" << command << "\"\n" << usageText;
        return ExitUsage;
    }

    QString problem;
    if (!enterFolder(dataFolder(dataDir), &problem)) {
        err << "corvalle-cli: " << problem << Qt::endl;
        return ExitUsage;
    }
    CliPrompter prompter(err);
    PrompterScope scope(prompter);
    DataStore store;
    const int result = handler->second(Context{store, words, out, err});
    out.flush();
    err.flush();
    return result;
}

} // namespace corvalle

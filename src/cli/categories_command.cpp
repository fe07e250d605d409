#include <QJsonArray>
#include <QJsonObject>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "data/category_name.h"
#include "data/sql_filter.h"

// corvalle-cli categories: list, add, rename and delete categories.
namespace corvalle {
namespace {

std::optional<CategoryRecord> findCategory(DataStore& store, const QString& name)
{
    CategoryRecord probe;
    probe.category = trimmedCategoryName(name);
    return store.categories.find(CategoriesTable::K_Category, probe);
}

// Whether the command's words are `count` names, none of them blank.
bool names(const CliContext& c, qsizetype count)
{
    const QStringList names = c.names();
    for (const QString& word : names)
        if (word.trimmed().isEmpty())
            return false;
    return names.size() == count;
}

// A negative result means that the count failed; the caller has to test for it before showing the
// number.
qint64 locationsOf(DataStore& store, const QString& category)
{
    const SqlFilter inCategory = store.locations.valueEquals(LocationsTable::Category, category);
    return store.locations.count(&inCategory);
}

// Names only, as scripts read them; --format adds the description and the number of locations.
int listCategories(const CliContext& c)
{
    CommandLine line(c.words, {QStringLiteral("format")}, {});
    OutputFormat format = OutputFormat::Tsv;
    if (!line.isValid() || !line.format(format))
        return c.usage(line.error());
    if (!line.positional().isEmpty())
        return c.usage(QStringLiteral("categories list takes no name"));
    // The presence of the option decides, not its value: "--format tsv" gives three columns,
    // although Tsv is also the format when the option is missing.
    const bool detailed = line.has(QStringLiteral("format"));
    // A plain list of names does not open the locations.
    if (!c.open({&c.store.categories}) || (detailed && !c.open({&c.store.locations})))
        return ExitUsage;

    QJsonArray array;
    auto cursor = c.store.categories.read(CategoriesTable::K_Category);
    CategoryRecord r;
    while (cursor.next(r)) {
        const QString name = r.category.clippedText();
        if (!detailed) {
            c.out << terminalText(name) << '\n';
            continue;
        }
        const qint64 count = locationsOf(c.store, name);
        // Rows already written as TSV stay written, while in JSON nothing has been output yet,
        // because the array is written after the loop.
        if (count < 0)
            return c.fileError(c.store.locations.lastErrorText());
        if (format == OutputFormat::Json)
            array.append(QJsonObject{{QStringLiteral("category"), name},
                                     {QStringLiteral("description"), r.description.clippedText()},
                                     {QStringLiteral("locations"), count}});
        else
            c.out << tsvLine({name, r.description.clippedText(), QString::number(count)}) << '\n';
    }
    // The loop ends in the same way at the last category and at a failed read, so the error has to
    // be looked at here. It must come before the JSON is written, or a partial list would pass for
    // a whole one.
    if (c.store.categories.lastError() != NoError)
        return ExitUsage; // the failed read has been shown
    // When there are no categories this still writes an empty array, so a script gets valid JSON.
    if (format == OutputFormat::Json && detailed)
        writeJson(c.out, QJsonDocument(array));
    return ExitDone;
}

int addCategory(const CliContext& c)
{
    if (!names(c, 1))
        return c.usage(QStringLiteral("categories add takes one name, not blank"));
    if (!c.open({&c.store.categories}))
        return ExitUsage;
    CategoryRecord r;
    c.setText(r.category, c.names()[0], QStringLiteral("the category name"));
    return exitFor(c.store.categories.insert(r));
}

int renameCategory(const CliContext& c)
{
    if (!names(c, 2))
        return c.usage(
            QStringLiteral("categories rename takes the old and the new name, not blank"));
    if (!c.open({&c.store.locations, &c.store.categories, &c.store.catHtml}))
        return ExitUsage;
    const QStringList names = c.names();
    const std::optional<CategoryRecord> found = findCategory(c.store, names[0]);
    if (!found)
        return c.refused(QStringLiteral("there is no category \"%1\"").arg(names[0]));
    CategoryRecord changed = *found;
    c.setText(changed.category, names[1], QStringLiteral("the new name"));
    return exitFor(c.store.categories.change(changed));
}

int deleteCategory(const CliContext& c)
{
    if (!names(c, 1))
        return c.usage(QStringLiteral("categories delete takes one name, not blank"));
    if (!c.open({&c.store.locations, &c.store.categories, &c.store.catHtml}))
        return ExitUsage;
    const QString name = c.names()[0];
    const std::optional<CategoryRecord> found = findCategory(c.store, name);
    if (!found)
        return c.refused(QStringLiteral("there is no category \"%1\"").arg(name));
    if (c.store.categories.removeWithChildren(*found) != NoError)
        return c.fileError(c.store.categories.lastErrorText());
    return ExitDone;
}

} // namespace

CliGroup categoriesCommands()
{
    // The command names hold two words, and c.words starts after them: in "categories rename A B"
    // c.words[0] is A.
    return {
        {QStringLiteral("categories list"),
         {QStringLiteral("[--format tsv|json]"),
          QStringLiteral("the names; with --format also the description and the number of"),
          QStringLiteral("locations")},
         listCategories},
        {QStringLiteral("categories add"), {QStringLiteral("NAME")}, addCategory},
        {QStringLiteral("categories rename"),
         {QStringLiteral("OLD NEW"), QStringLiteral("its locations and HTML pieces follow")},
         renameCategory},
        {QStringLiteral("categories delete"),
         {QStringLiteral("NAME"), QStringLiteral("deletes its locations and HTML pieces too")},
         deleteCategory},
    };
}

} // namespace corvalle

/*
 * Turns the words of the command into ExportOptions and hands them to runExport(). Syntax, file
 * name, type and order are checked in that sequence, and each failure returns through the usage
 * message before anything is exported. The files named in the result are then reported on the
 * command's output.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "data/body_in_frame.h"
#include "export/export_run.h"

// corvalle-cli export: writes the collection as a web page, text or a bookmark file.
namespace corvalle {
namespace {

// The words --type accepts. A type added here must also be added to the error text and the usage
// text below, which list the words by hand.
constexpr struct {
    const char* word;
    ExportType type;
} typeWords[] = {
    {"table", ExportType::Table},        {"simple", ExportType::Simple},
    {"frame", ExportType::Frame},        {"ascii", ExportType::Ascii},
    {"csv", ExportType::CommaDelimited}, {"bookmarks", ExportType::Bookmarks},
    {"xbel", ExportType::Xbel},
};

// Gives ExportType::None for an unknown word and also for a missing --type, which arrives as an
// empty string, so the caller needs one check for both.
ExportType typeOfWord(const QString& word)
{
    for (const auto& t : typeWords)
        if (word.compare(QLatin1String(t.word), Qt::CaseInsensitive) == 0)
            return t.type;
    return ExportType::None;
}

int exportCollection(const CliContext& c)
{
    const CommandLine line(
        c.words, {QStringLiteral("type"), QStringLiteral("selected"), QStringLiteral("order")},
        {QStringLiteral("site-info"), QStringLiteral("rating")});
    if (!line.isValid())
        return c.usage(line.error());
    if (line.positional().size() != 1 || line.positional()[0].trimmed().isEmpty())
        return c.usage(QStringLiteral("export takes one file name"));
    ExportOptions options;
    options.type = typeOfWord(line.value(QStringLiteral("type")));
    if (options.type == ExportType::None)
        return c.usage(QStringLiteral("--type takes table, simple, frame, ascii, csv, "
                                      "bookmarks or xbel"));
    const QString order = line.value(QStringLiteral("order"), QStringLiteral("location"));
    // Only description sets the field; location keeps the default of ExportOptions and is compared
    // just to turn other words away.
    if (order.compare(QLatin1String("description"), Qt::CaseInsensitive) == 0)
        options.order = ExportOrder::Description;
    else if (order.compare(QLatin1String("location"), Qt::CaseInsensitive) != 0)
        return c.usage(QStringLiteral("--order takes location or description"));
    // One option does two jobs: its presence narrows the export and its value names the category.
    options.selectedOnly = line.has(QStringLiteral("selected"));
    options.category = line.value(QStringLiteral("selected"));
    options.siteInfo = line.has(QStringLiteral("site-info"));
    options.rating = line.has(QStringLiteral("rating"));
    readBodyInFrame();
    options.bodyInFrame = bodyInFrame() == 1;
    options.fileName = c.callerPath(line.positional()[0]);

    const ExportResult result = runExport(c.store, options);
    if (!result.written)
        return ExitUsage;
    // value(0) gives an empty string when the list holds no file, and mid(1) skips the first one,
    // so no file is reported twice.
    c.out << "Exported " << result.locations << " location(s) to " << result.files.value(0) << "\n";
    for (const QString& file : result.files.mid(1))
        c.out << "Also wrote " << file << "\n";
    return ExitDone;
}

} // namespace

CliGroup exportCommands()
{
    return {{QStringLiteral("export"),
             {QStringLiteral("FILE --type table|simple|frame|ascii|csv|bookmarks|xbel"),
              QStringLiteral("[--selected CATEGORY] [--order location|description] [--site-info]"),
              QStringLiteral("[--rating]")},
             exportCollection}};
}

} // namespace corvalle

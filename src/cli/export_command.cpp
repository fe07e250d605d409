#include "cli/export_command.h"

#include <QDir>

#include "app/body_in_frame.h"
#include "cli/cli_app.h"
#include "cli/command_line.h"
#include "export/export_run.h"

namespace corvalle {
namespace {

constexpr struct {
    const char* word;
    ExportType type;
} typeWords[] = {
    {"table", ExportType::Table},        {"simple", ExportType::Simple},
    {"frame", ExportType::Frame},        {"ascii", ExportType::Ascii},
    {"csv", ExportType::CommaDelimited}, {"bookmarks", ExportType::Bookmarks},
};

ExportType typeOfWord(const QString& word)
{
    for (const auto& t : typeWords)
        if (word.compare(QLatin1String(t.word), Qt::CaseInsensitive) == 0)
            return t.type;
    return ExportType::None;
}

// The command runs in the data folder; a relative name means the folder it was called from.
QString absoluteName(const QString& fileName)
{
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    const QString caller = qEnvironmentVariable("PWD");
    return QDir(QDir::isAbsolutePath(caller) ? caller : QDir::currentPath())
        .absoluteFilePath(fileName);
}

int usage(QTextStream& err, const QString& problem)
{
    err << "corvalle-cli: " << problem << "\n"
        << "Usage: corvalle-cli export FILE --type table|simple|frame|ascii|csv|bookmarks\n"
           "       [--selected CATEGORY] [--order location|description] [--site-info] "
           "[--rating]\n";
    err.flush();
    return ExitUsage;
}

} // namespace

int runExport(DataStore& store, const QStringList& words, QTextStream& out, QTextStream& err)
{
    const CommandLine line(
        words, {QStringLiteral("type"), QStringLiteral("selected"), QStringLiteral("order")},
        {QStringLiteral("site-info"), QStringLiteral("rating")});
    if (!line.isValid())
        return usage(err, line.error());
    if (line.positional().size() != 1 || line.positional()[0].trimmed().isEmpty())
        return usage(err, QStringLiteral("export takes one file name"));
    ExportOptions options;
    options.type = typeOfWord(line.value(QStringLiteral("type")));
    if (options.type == ExportType::None)
        return usage(err, QStringLiteral("--type takes table, simple, frame, ascii, csv or "
                                         "bookmarks"));
    const QString order = line.value(QStringLiteral("order"), QStringLiteral("location"));
    if (order.compare(QLatin1String("description"), Qt::CaseInsensitive) == 0)
        options.order = ExportOrder::Description;
    else if (order.compare(QLatin1String("location"), Qt::CaseInsensitive) != 0)
        return usage(err, QStringLiteral("--order takes location or description"));
    options.selectedOnly = line.has(QStringLiteral("selected"));
    options.category = line.value(QStringLiteral("selected"));
    options.siteInfo = line.has(QStringLiteral("site-info"));
    options.rating = line.has(QStringLiteral("rating"));
    readBodyInFrame();
    options.bodyInFrame = bodyInFrame() == 1;
    options.fileName = absoluteName(line.positional()[0]);

    const ExportResult result = runExport(store, options);
    if (!result.written)
        return ExitUsage;
    out << "Exported " << result.locations << " location(s) to " << result.files.value(0) << "\n";
    for (const QString& file : result.files.mid(1))
        out << "Also wrote " << file << "\n";
    return ExitDone;
}

} // namespace corvalle

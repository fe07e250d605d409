/*
 * Brings addresses in from a file, a browser profile or standard input. The import command checks
 * its options, fills an ImportRequest and passes runImport() a function that does the reading;
 * runImport() supplies the hooks and turns the outcome into messages and an exit code. The
 * clipboard scan needs none of this and prints each find as the scanner reports it.
 */
#include <QFileInfo>

#include "cli/category_options.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/import_run.h"
#include "import/browser_profile.h"
#include "import/import_file.h"
#include "import/scan_clipboard_text.h"

// corvalle-cli import and clipboard-scan: the file import and the clipboard scanner from a
// terminal.
namespace corvalle {
namespace {

// The Import window's type for --type, or by the file's ending.
QString importType(const QString& option, const QString& fileName)
{
    // The option wins over the ending, and letter case is dropped from both: links.CSV gives csv.
    // Only the part after the last dot counts, so old.html.txt is taken as txt.
    const QString kind =
        option.isEmpty() ? QFileInfo(fileName).suffix().toLower() : option.toLower();
    if (kind == QLatin1String("csv"))
        return QStringLiteral("Comma-delimited file");
    if (kind == QLatin1String("text") || kind == QLatin1String("txt"))
        return QStringLiteral("Any ASCII text file");
    if (kind == QLatin1String("xbel"))
        return QStringLiteral("XBEL bookmark file");
    // Without --type any other ending, or none, is read as HTML. With it only html is, so a
    // mistyped type falls through to the blank string, which the caller refuses.
    if (option.isEmpty() || kind == QLatin1String("html"))
        return QStringLiteral("HTML Document");
    return {};
}

int importCommand(const CliContext& c)
{
    const CommandLine line(c.words,
                           {QStringLiteral("type"), QStringLiteral("method"),
                            QStringLiteral("category"), QStringLiteral("from"),
                            QStringLiteral("profile")},
                           {});
    if (!line.isValid())
        return c.usage(line.error());
    const bool fromBrowser = line.has(QStringLiteral("from"));
    const QString from = line.value(QStringLiteral("from"));
    // Unlike --type, these words must be in small letters; an empty --from is refused here too.
    if (fromBrowser && from != QLatin1String("firefox") && from != QLatin1String("chromium"))
        return c.usage(QStringLiteral("--from takes firefox or chromium"));
    if (fromBrowser && (!line.positional().isEmpty() || line.has(QStringLiteral("type"))))
        return c.usage(QStringLiteral("--from takes no file and no --type"));
    if (!fromBrowser && line.has(QStringLiteral("profile")))
        return c.usage(QStringLiteral("--profile goes with --from"));
    // Past this check a file import has exactly one positional word, so positional()[0] below is
    // in range.
    if (!fromBrowser && line.positional().size() != 1)
        return c.usage(QStringLiteral("import takes one file"));

    ImportRequest request;
    if (!fromBrowser) {
        request.fileName = c.callerPath(line.positional()[0]);
        // The type is settled after the file name, because without --type it depends on the
        // ending.
        request.type = importType(line.value(QStringLiteral("type")), request.fileName);
        if (request.type.isEmpty())
            return c.usage(QStringLiteral("--type takes html, csv, text or xbel"));
    }
    if (const QString problem = categoryOptions(line, c, request.categories); !problem.isEmpty())
        return c.usage(problem);

    DataStore::install(&c.store);
    // The function captures locals by reference, which holds because runImport() calls it once and
    // returns before they go away.
    return runImport(
        c,
        [&](const ImportHooks& hooks) {
            if (!fromBrowser)
                return importFile(request, hooks);
            // Only two words passed the check above, so whatever is not firefox is chromium.
            return importBrowserProfile(
                from == QLatin1String("firefox") ? Browser::Firefox : Browser::Chromium,
                c.callerPath(line.value(QStringLiteral("profile"))), request.categories, hooks);
        },
        request.categories.method == CategoryMethod::AskForEachUrl);
}

int clipboardScan(const CliContext& c)
{
    if (!c.words.isEmpty())
        return c.usage(QStringLiteral("clipboard-scan takes no arguments"));
    // The input is read to its end before the scan starts, so typed text gives no finds until end
    // of input.
    scanClipboardText(c.in.readAll(), [&c](const ScanFind& find) {
        // Tabs and line ends inside a field are escaped, so each find stays one line of four
        // fields.
        c.out << tsvLine({find.address, find.description, find.siteInfo, find.heading}) << '\n';
    });
    return ExitDone;
}

} // namespace

CliGroup importCommands()
{
    return {{QStringLiteral("import"),
             {QStringLiteral("FILE [--type html|csv|text|xbel] [--method selected|guess|ask]"),
              QStringLiteral("[--category C]"),
              QStringLiteral("--from firefox|chromium [--profile DIR] imports a browser"),
              QStringLiteral("profile's bookmarks (the default profile without --profile)")},
             importCommand},
            {QStringLiteral("clipboard-scan"),
             {QString(),
              QStringLiteral("lists the addresses in standard input as the clipboard monitor"),
              QStringLiteral("finds them; stores nothing")},
             clipboardScan}};
}

} // namespace corvalle

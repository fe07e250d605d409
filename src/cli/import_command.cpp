#include "cli/import_command.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "categories/assign_category.h"
#include "cli/cli_app.h"
#include "cli/command_line.h"
#include "cli/location_output.h"
#include "import/import_file.h"
#include "import/scan_clipboard_text.h"

namespace corvalle {

namespace {

int usage(QTextStream& err, const QString& problem)
{
    err << "corvalle-cli: " << problem << " (see corvalle-cli --help)\n";
    err.flush();
    return ExitUsage;
}

// The Import window's type for --type, or by the file's ending.
QString importType(const QString& option, const QString& fileName)
{
    const QString kind =
        option.isEmpty() ? QFileInfo(fileName).suffix().toLower() : option.toLower();
    if (kind == QLatin1String("csv"))
        return QStringLiteral("Comma-delimited file");
    if (kind == QLatin1String("text") || kind == QLatin1String("txt"))
        return QStringLiteral("Any ASCII text file");
    if (option.isEmpty() || kind == QLatin1String("html"))
        return QStringLiteral("HTML Document");
    return {};
}

// The question for each location on the terminal: Enter takes the best guess, a name files
// the location under it (added when missing), the end of input stops the run.
AskForCategory terminalAsk(QTextStream& err)
{
    return [&err](const LocationRecord& location, const QString& proposal) {
        const QString guess = bestGuessCategory(proposal);
        err << location.location.clippedText() << "  " << location.description.clippedText()
            << "\nCategory [" << guess << "]: " << Qt::flush;
        QTextStream in(stdin);
        QString answer;
        if (!in.readLineInto(&answer))
            return CategoryAnswer{CategoryAnswer::StopRun, {}};
        answer = answer.trimmed();
        if (answer.isEmpty() || !ensureCategoryExists(answer))
            return CategoryAnswer{};
        return CategoryAnswer{CategoryAnswer::Picked, answer};
    };
}

} // namespace

int runImport(DataStore& store, const QStringList& words, QTextStream& out, QTextStream& err)
{
    const CommandLine line(
        words, {QStringLiteral("type"), QStringLiteral("method"), QStringLiteral("category")}, {});
    if (!line.isValid())
        return usage(err, line.error());
    if (line.positional().size() != 1)
        return usage(err, QStringLiteral("import takes one file"));

    ImportRequest request;
    request.fileName = line.positional()[0];
    request.type = importType(line.value(QStringLiteral("type")), request.fileName);
    if (request.type.isEmpty())
        return usage(err, QStringLiteral("--type takes html, csv or text"));
    const QString method = line.value(QStringLiteral("method"), QStringLiteral("guess"));
    if (method == QLatin1String("selected"))
        request.categories.method = CategoryMethod::SelectedCategory;
    else if (method == QLatin1String("guess"))
        request.categories.method = CategoryMethod::MakeBestGuess;
    else if (method == QLatin1String("ask"))
        request.categories.method =
            isatty(STDIN_FILENO) ? CategoryMethod::AskForEachUrl : CategoryMethod::MakeBestGuess;
    else
        return usage(err, QStringLiteral("--method takes selected, guess or ask"));
    if (line.has(QStringLiteral("category")) &&
        request.categories.method != CategoryMethod::SelectedCategory)
        return usage(err, QStringLiteral("--category goes with --method selected"));
    request.categories.selectedCategory = line.value(QStringLiteral("category"));
    request.categories.ask = terminalAsk(err);

    DataStore::install(&store);
    const ImportOutcome outcome = importFile(request);
    if (outcome.status == ImportOutcome::Refused)
        return ExitUsage;
    out << completionMessage(outcome) << '\n';
    return ExitDone;
}

int runClipboardScan(const QStringList& words, QTextStream& out, QTextStream& err, QIODevice* in)
{
    if (!words.isEmpty())
        return usage(err, QStringLiteral("clipboard-scan takes no arguments"));
    QFile standardInput;
    if (!in) {
        if (!standardInput.open(stdin, QIODevice::ReadOnly))
            return usage(err, QStringLiteral("standard input cannot be read"));
        in = &standardInput;
    }
    scanClipboardText(QString::fromUtf8(in->readAll()), [&out](const ScanFind& find) {
        out << escapeTsv(find.address) << '\t' << escapeTsv(find.description) << '\t'
            << escapeTsv(find.siteInfo) << '\t' << escapeTsv(find.heading) << '\n';
    });
    return ExitDone;
}

} // namespace corvalle

/*
 * Carries the report command from its words to a finished PDF. printReport() checks the command
 * line and that a graphical application exists, then startReport() picks a fixed report or fills
 * in a design for the custom one. The run that comes back is read to its end into pages, and the
 * PDF is written only when there is at least one page.
 */
#include <QGuiApplication>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "reports/designed_report.h"
#include "reports/fixed_reports.h"
#include "reports/report_painter.h"

// corvalle-cli report: prints one of the fixed lists, or a designed one, to a PDF file.
namespace corvalle {
namespace {

// Named without the leading "--"; the parser's option list, the lookups and the messages share
// these.
const QString pdfOption = QStringLiteral("pdf");
const QString filterOption = QStringLiteral("filter");
const QString orderOption = QStringLiteral("order");
const QString titleOption = QStringLiteral("title");
const QString columnsOption = QStringLiteral("columns");

// The run of the report the command line asks for; null with the exit code in `code`.
std::unique_ptr<ReportRun> startReport(const CliContext& c, const CommandLine& line, QString& title,
                                       int& code)
{
    // printReport() has already made sure that there is exactly one positional word.
    const QString name = line.positional()[0];
    // A fixed report is taken only when its own name equals the typed word in lower case, so
    // "RATING" selects one named "rating". Anything else falls through to the custom check and
    // then to the refusal.
    if (const FixedReport* fixed = fixedReport(name); fixed && fixed->name == name.toLower()) {
        for (const QString& option : {filterOption, orderOption, columnsOption})
            if (line.has(option)) {
                code = c.usage(QStringLiteral("--%1 is only for the custom report").arg(option));
                return nullptr;
            }
        title = line.value(titleOption, fixed->title);
        // The entry found is const, so the chosen title goes into a copy.
        FixedReport report = *fixed;
        report.title = title;
        std::unique_ptr<ReportRun> run = startFixedReport(c.store, report);
        code = run ? ExitDone : ExitUsage;
        return run;
    }
    if (name.compare(QLatin1String("custom"), Qt::CaseInsensitive) != 0) {
        code = c.usage(QStringLiteral("unknown report \"%1\"").arg(name));
        return nullptr;
    }
    ReportDesign design;
    design.title = cutToWidth(line.value(titleOption, design.title), designedTitleWidth);
    // Tests the typed title, because design.title has already been cut and would no longer show
    // that anything was lost.
    if (line.value(titleOption).size() > designedTitleWidth)
        c.warn(QStringLiteral("the title was cut to %1 characters").arg(designedTitleWidth));
    title = design.title;
    design.order = line.value(orderOption);
    design.filter = line.value(filterOption);
    if (line.has(columnsOption)) {
        QString problem;
        design.columns = designedColumns(line.value(columnsOption), &problem);
        // An empty list means that the value was refused, with the reason in `problem`. Without
        // --columns the design keeps the columns it starts with.
        if (design.columns.isEmpty()) {
            code = c.usage(QStringLiteral("--columns: ") + problem);
            return nullptr;
        }
    }
    QString problem;
    std::unique_ptr<ReportRun> run = startDesignedReport(c.store, design, &problem);
    // A null run with a text in `problem` is shown as a usage error; with no text, only the exit
    // code is returned.
    code = run ? ExitDone : problem.isEmpty() ? ExitUsage : c.usage(problem);
    return run;
}

int printReport(const CliContext& c)
{
    const CommandLine line(c.words,
                           {pdfOption, filterOption, orderOption, titleOption, columnsOption}, {});
    if (!line.isValid())
        return c.usage(line.error());
    if (line.positional().size() != 1)
        return c.usage(QStringLiteral("report takes one report name"));
    if (line.value(pdfOption).trimmed().isEmpty())
        return c.usage(QStringLiteral("report needs --pdf FILE"));
    // Text is measured and painted through the platform's fonts.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return c.refused(QStringLiteral("reports need the graphical platform"));

    // startReport() fills this in with the title after any default or cut, and the PDF is given
    // the same one.
    QString title;
    int code = ExitDone;
    std::unique_ptr<ReportRun> run = startReport(c, line, title, code);
    if (!run)
        return code;
    // All pages are collected before the writer is called, so an empty report is refused without
    // calling it.
    const ReportPages pages = run->runToEnd();
    if (pages.empty())
        return c.refused(QStringLiteral("Nothing to Print."));
    const QString fileName = c.callerPath(line.value(pdfOption));
    QString error;
    if (writeReportPdf(fileName, title, pages, &error) != PaintOutcome::Painted)
        return c.fileError(QStringLiteral("Could not write %1: %2").arg(fileName, error));
    c.out << "Printed " << run->recordsRead() << " record(s) on " << pages.size() << " page(s) to "
          << fileName << "\n";
    return ExitDone;
}

} // namespace

CliGroup reportCommands()
{
    return {{QStringLiteral("report"),
             {QStringLiteral("description|location|category|rating|keyword|categories|custom "
                             "--pdf FILE"),
              QStringLiteral("[--title TITLE] and, for custom: [--columns LIST] [--order EXPR]"),
              QStringLiteral("[--filter EXPR]")},
             printReport}};
}

} // namespace corvalle

/*
 * Starts the fixed reports and closes the windows they open. A report's run goes to the progress
 * window, and the callback given with it takes the laid-out pages to the preview or says there is
 * nothing to print. Registration ties procedure names to the functions that start the reports.
 */
#include "reports/report_windows.h"

#include "data/prompter.h"
#include "reports/fixed_reports.h"
#include "reports/report_preview.h"
#include "reports/report_progress.h"
#include "reports/report_wizard.h"
#include "widgets/command_table.h"

namespace corvalle {

void printFixedReport(const FixedReport& report, QWidget* parent)
{
    std::unique_ptr<ReportRun> run = startFixedReport(DataStore::current(), report);
    if (!run)
        return;
    ProgressStyle style;
    style.procedure = report.procedure;
    const QString title = report.title;
    ReportProgress::start(
        std::move(run), parent, style, [title](ReportRun& run, bool completed, QWidget* owner) {
            // A run that was stopped shows nothing, even when some pages were laid out.
            if (!completed)
                return;
            ReportPages pages = run.finish();
            if (pages.empty()) {
                Prompter::current().show(QStringLiteral("Nothing to Print."),
                                         QStringLiteral("NOTE..."), PromptIcon::Warning);
                return;
            }
            ReportPreview::open(std::move(pages), title, owner);
        });
}

bool closeReportWindows(QWidget* frame)
{
    bool allClosed = true;
    for (QDialog* window : frame->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        const bool report =
            qobject_cast<ReportProgress*>(window) || qobject_cast<ReportPreview*>(window);
        // A refusal is noted and the loop goes on, so the other windows are still asked to close.
        if (report && window->isVisible() && !window->close())
            allClosed = false;
    }
    return allClosed;
}

void registerReportWindows()
{
    // The handlers hold references to these elements, which must stay in place while the commands
    // can run.
    for (const FixedReport& report : fixedReports())
        registerModalWindow(report.procedure,
                            [&report](QWidget* parent) { printFixedReport(report, parent); });
    registerModalWindow(QLatin1String(ReportWizard::procedure), &ReportWizard::start);
}

} // namespace corvalle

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
    ProgressStyle style;
    style.procedure = report.procedure;
    if (!run || !ReportProgress::run(*run, parent, style))
        return;
    const ReportPages pages = run->finish();
    if (pages.empty()) {
        Prompter::current().show(QStringLiteral("Nothing to Print."), QStringLiteral("NOTE..."),
                                 PromptIcon::Warning);
        return;
    }
    ReportPreview preview(pages, report.title, parent);
    preview.exec();
}

void registerReportWindows()
{
    for (const FixedReport& report : fixedReports())
        registerModalWindow(report.procedure,
                            [&report](QWidget* parent) { printFixedReport(report, parent); });
    registerModalWindow(QLatin1String(ReportWizard::procedure), &ReportWizard::start);
}

} // namespace corvalle

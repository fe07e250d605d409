/*
 * Keeps a single report design in an ini file and turns a column list into field numbers. Saving
 * writes the columns as comma-separated numbers, and loading sends that text back through
 * designedColumns, the same parser that accepts names and labels. Widths are applied on loading
 * only; saving writes title and order as they stand.
 */
#include "reports/report_design.h"

#include "data/fixed_text.h"
#include "data/ini_file.h"
#include "data/paths.h"
#include "reports/report_fields.h"

namespace corvalle {
namespace {

const QString designSection = QStringLiteral("ReportWizard");
const QString querySection = QStringLiteral("Queries");
const QString queryName = QStringLiteral("REPORTWIZARD");

IniFile designFile()
{
    return IniFile(configFile(QStringLiteral("ReportWizard.ini")));
}

} // namespace

QList<int> designedColumns(const QString& list, QString* error)
{
    QList<int> columns;
    // Only truly empty parts are skipped: "7,,8" gives 7 and 8, while "7, ,8" fails because the
    // blank part is looked up and matches nothing. Repeats are kept, in the order given.
    for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const PrintableField* field = printableField(name);
        if (!field) {
            if (error)
                *error = QStringLiteral("\"%1\" is not a printable field").arg(name.trimmed());
            return {};
        }
        columns << field->number;
    }
    if (columns.isEmpty() && error)
        *error = QStringLiteral("a report needs at least one column");
    return columns;
}

ReportDesign savedReportDesign()
{
    const IniFile ini = designFile();
    ReportDesign design;
    design.title = cutToWidth(ini.value(designSection, QStringLiteral("Title"), design.title),
                              designedTitleWidth);
    // One unknown name empties the whole list, so the default columns 7, 8, 9, 10 then stay in
    // place; the error text is not needed here.
    const QList<int> columns =
        designedColumns(ini.value(designSection, QStringLiteral("Columns")), nullptr);
    if (!columns.isEmpty())
        design.columns = columns;
    design.order =
        cutToWidth(ini.value(designSection, QStringLiteral("Order")), designedOrderWidth);
    // Kept whole: a query cut short may still read as another valid one, and the query
    // dialog refuses a longer one where the user sees it.
    design.filter = ini.value(querySection, queryName);
    return design;
}

void saveReportDesign(const ReportDesign& design)
{
    IniFile ini = designFile();
    QStringList columns;
    for (int number : design.columns)
        columns << QString::number(number);
    ini.setValue(designSection, QStringLiteral("Title"), design.title);
    ini.setValue(designSection, QStringLiteral("Columns"), columns.join(QLatin1Char(',')));
    ini.setValue(designSection, QStringLiteral("Order"), design.order);
    ini.setValue(querySection, queryName, design.filter);
}

} // namespace corvalle

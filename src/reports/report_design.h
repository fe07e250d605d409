#pragma once

#include <QList>
#include <QString>

// The design of a user-designed list of locations: its columns, title, order and filter, and
// where the report wizard keeps them between runs.
namespace corvalle {

constexpr int designedTitleWidth = 41;
constexpr int designedOrderWidth = 256;
constexpr int designedFilterWidth = 1024;

struct ReportDesign {
    QString title = QStringLiteral("Internet Locations (URLs)");
    QList<int> columns{7, 8, 9, 10}; // printable field numbers, left to right
    QString order;                   // an order expression; empty: address order
    QString filter;                  // a query filter expression; empty: every location
};

// The columns named in `list` (comma-separated numbers, field names or labels); on an unknown
// name the result is empty and `error` names it.
QList<int> designedColumns(const QString& list, QString* error);

// The report wizard's last design (title, columns, order) and its kept query "REPORTWIZARD"
// (the filter), from ReportWizard.ini in the config folder; the defaults when none is kept.
// The filter comes back whole, also one longer than designedFilterWidth that an earlier
// version kept: the query dialog refuses that one until it is shortened.
ReportDesign savedReportDesign();
void saveReportDesign(const ReportDesign& design);

} // namespace corvalle

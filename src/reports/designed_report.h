#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "data/store.h"
#include "reports/report_run.h"

// A list of locations whose columns, title, order and filter the user chose.
namespace corvalle {

constexpr int designedTitleWidth = 41;

struct ReportDesign {
    QString title = QStringLiteral("Internet Locations (URLs)");
    QList<int> columns{7, 8, 9, 10}; // printable field numbers, left to right
    QString order;                   // an order expression; empty: address order
    QString filter;                  // a query filter expression; empty: every location
};

// The columns named in `list` (comma-separated numbers, field names or labels); on an unknown
// name the result is empty and `error` names it.
QList<int> designedColumns(const QString& list, QString* error);

// The bands of a design, with today's date `day` in the page header.
ReportBands designedBands(const ReportDesign& design, DayNumber day);
ReportBand designedDetail(const ReportDesign& design, const LocationRecord& r);

// Starts the report of `design`; null when the table cannot be opened (its message shown) or
// the order or filter is not valid (the reason in `error`).
std::unique_ptr<ReportRun> startDesignedReport(DataStore& store, const ReportDesign& design,
                                               QString* error);

} // namespace corvalle

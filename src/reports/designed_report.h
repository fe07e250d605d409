#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "data/store.h"
#include "reports/report_design.h"
#include "reports/report_run.h"

// A list of locations whose columns, title, order and filter the user chose.
namespace corvalle {

// The bands of a design, with today's date `day` in the page header.
ReportBands designedBands(const ReportDesign& design, DayNumber day);
ReportBand designedDetail(const ReportDesign& design, const LocationRecord& r);

// Starts the report of `design`; null when the table cannot be opened (its message shown) or
// the order or filter is not valid (the reason in `error`).
std::unique_ptr<ReportRun> startDesignedReport(DataStore& store, const ReportDesign& design,
                                               QString* error);

} // namespace corvalle

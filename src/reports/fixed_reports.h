#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "data/store.h"
#include "reports/report_run.h"

// The six fixed lists: the locations in the orders of five keys, and the categories.
namespace corvalle {

struct FixedReport {
    QString procedure; // "PrintURL:K_Rating", also the window's name
    QString name;      // "rating", as the command line names it
    QString title;     // "URLs by Rating"
    bool categories = false;
    int key = 0; // of the locations or the categories table
    bool descriptionFirst = false;
};

const QList<FixedReport>& fixedReports();
// The report of that procedure or command-line name (letter case ignored), or null.
const FixedReport* fixedReport(const QString& procedureOrName);

// The bands of the location lists and of the categories list.
ReportBands locationListBands(const QString& title, bool descriptionFirst);
ReportBands categoryListBands(const QString& title);
ReportBand locationDetail(const LocationRecord& r, bool descriptionFirst);
ReportBand categoryDetail(const CategoryRecord& r);

// Starts `report` over its table in its key order; null when the table cannot be opened
// (the storage layer's message has been shown).
std::unique_ptr<ReportRun> startFixedReport(DataStore& store, const FixedReport& report);

} // namespace corvalle

#pragma once

#include <functional>

#include <QStringList>

#include "data/store.h"
#include "export/export_options.h"

// One export: reads the locations once in the chosen order, writes the start, one step per
// location and the end (also after Cancel), and then puts the files in place. A file that
// cannot be made or written stops the run with a message, and every previous file is kept.
namespace corvalle {

// Called after each location read with the count so far and the table's record count;
// returning false cancels the run (the end is still written).
using ExportProgress = std::function<bool(qint64 done, qint64 total)>;

struct ExportResult {
    bool written = false; // the files are in place
    bool cancelled = false;
    qint64 locations = 0; // the locations written
    QStringList files;    // the files written, the export file first
    QString failure;      // the message shown when the run failed
};

ExportResult runExport(DataStore& store, const ExportOptions& options,
                       const ExportProgress& progress = {});

} // namespace corvalle

#pragma once

#include <optional>

#include <QStringList>

#include "data/store.h"
#include "export/export_options.h"
#include "export/export_run.h"

// The Export window's choices as CORVAL.INI [Export] keeps them, the export entries of the
// History table, and what "OK" does, apart from the window so that tests run them directly.
namespace corvalle {

struct ExportSettings {
    QString name;
    QString type;       // the type's text, blank when none is chosen
    QString categories; // "All" or "Selected"
    QString category;
    bool siteInfo = false;
    bool ratings = false;
    QString order = QStringLiteral("Location"); // or "Description"

    ExportOptions options() const;
};

ExportSettings readExportSettings();
void writeExportSettings(const ExportSettings& settings);

// `name` with ".htm" (for a type beginning with "H" and for the bookmark file) or ".txt" added
// when it holds no ".";
// its letter case is kept.
QString withExportExtension(const QString& name, const QString& typeText);

// The names of the History's export entries, newest first.
QStringList exportHistory(HistoryTable& history);
// Adds an export entry for `name` (cut to the field), first making room: with ten or more
// entries of both kinds the oldest export entry goes. A failure is ignored.
void addExportHistory(HistoryTable& history, const QString& name);

// "OK": refuses a blank name or a missing type with a message; else records the name in the
// History, saves the settings and runs the export into the name resolved in `folder` (a
// bare name or "~/..." as resolveInFolder() has it; the export folder the user last chose,
// not the program's working folder). Nothing when refused.
std::optional<ExportResult> startExport(DataStore& store, const ExportSettings& settings,
                                        const QString& folder, const ExportProgress& progress = {});

} // namespace corvalle

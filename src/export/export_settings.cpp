/*
 * Carries the export choices between the texts of the INI file, the ExportSettings that the window
 * edits and the typed ExportOptions that a run needs. startExport() ties them together: it
 * converts the settings, checks them, stores them and only then runs the export.
 */
#include "export/export_settings.h"

#include "data/body_in_frame.h"
#include "data/history_entries.h"
#include "data/ini_file.h"
#include "data/prompter.h"
#include "data/settings.h"
#include "data/user_folders.h"

namespace corvalle {
namespace {

const QString section = QStringLiteral("Export");
const QString historyType = QStringLiteral("Export");

// The value is cut to `width` first, and the fallback stands in when nothing but blanks is left.
// Other values keep their outer blanks.
QString keyValue(const IniFile& ini, const char* key, int width, const QString& fallback = {})
{
    const QString value = cutToWidth(ini.value(section, QLatin1String(key)), width);
    return value.trimmed().isEmpty() ? fallback : value;
}

} // namespace

ExportOptions ExportSettings::options() const
{
    ExportOptions o;
    o.fileName = name.trimmed();
    o.type = exportTypeOf(type);
    // Only "Selected", in any letter case, limits the export; a blank or unknown text means all
    // categories. The order works alike, with Location as the default.
    o.selectedOnly = categories.compare(QLatin1String("Selected"), Qt::CaseInsensitive) == 0;
    o.category = category;
    o.order = order.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0
                  ? ExportOrder::Description
                  : ExportOrder::Location;
    o.siteInfo = siteInfo;
    o.rating = ratings;
    // This choice comes from a setting of its own, not from ExportSettings. The date is not set
    // here and keeps its default, today.
    o.bodyInFrame = bodyInFrame() == 1;
    return o;
}

ExportSettings readExportSettings()
{
    const IniFile ini(corvalIniPath());
    ExportSettings s;
    s.name = keyValue(ini, "Name", 1024);
    s.type = keyValue(ini, "Type", 15);
    s.categories = keyValue(ini, "Categories", 20);
    s.category = keyValue(ini, "Category", 50);
    // Only 1 turns a flag on; a missing key reads as 0. writeExportSettings() writes the same two
    // numbers.
    s.siteInfo = ini.intValue(section, QStringLiteral("SiteInfo"), 0) == 1;
    s.ratings = ini.intValue(section, QStringLiteral("Ratings"), 0) == 1;
    s.order = keyValue(ini, "Order", 14, QStringLiteral("Location"));
    return s;
}

void writeExportSettings(const ExportSettings& s)
{
    IniFile ini(corvalIniPath());
    ini.setValue(section, QStringLiteral("Name"), s.name);
    ini.setValue(section, QStringLiteral("Type"), s.type);
    ini.setValue(section, QStringLiteral("Categories"), s.categories);
    ini.setValue(section, QStringLiteral("Category"), s.category);
    ini.setValue(section, QStringLiteral("SiteInfo"), QString::number(s.siteInfo ? 1 : 0));
    ini.setValue(section, QStringLiteral("Ratings"), QString::number(s.ratings ? 1 : 0));
    ini.setValue(section, QStringLiteral("Order"), s.order);
}

// With "links", the XBEL type gives "links.xbel", "HTML - Table" gives "links.htm" and a blank
// type gives "links.txt". A blank name stays blank, so that startExport() can still refuse it.
QString withExportExtension(const QString& name, const QString& typeText)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('.')))
        return name;
    if (exportTypeOf(typeText) == ExportType::Xbel)
        return name + QLatin1String(".xbel");
    const bool page =
        typeText.startsWith(QLatin1Char('H')) || exportTypeOf(typeText) == ExportType::Bookmarks;
    return name + (page ? QLatin1String(".htm") : QLatin1String(".txt"));
}

QStringList exportHistory(HistoryTable& history)
{
    return historyNames(history, historyType);
}

void addExportHistory(HistoryTable& history, const QString& name)
{
    addHistoryEntry(history, historyType, name);
}

// Both checks come before anything is stored, so a refused export leaves the History and the INI
// file as they were. An empty optional means refused; a run that failed still returns its result.
std::optional<ExportResult> startExport(DataStore& store, const ExportSettings& settings,
                                        const QString& folder, const ExportProgress& progress)
{
    ExportOptions options = settings.options();
    if (options.fileName.isEmpty()) {
        Prompter::current().show(QStringLiteral("You must enter an export file name."),
                                 QStringLiteral("Information Required"));
        return std::nullopt;
    }
    if (options.type == ExportType::None) {
        Prompter::current().show(QStringLiteral("You must choose an export type."),
                                 QStringLiteral("Information Required"));
        return std::nullopt;
    }
    // Recorded before the folder is resolved, so the History offers the name as it was entered,
    // without outer blanks. Both stores are written before the run and keep the choices even when
    // it fails or is cancelled.
    addExportHistory(store.history, options.fileName);
    writeExportSettings(settings);
    options.fileName = resolveInFolder(options.fileName, folder);
    return runExport(store, options, progress);
}

} // namespace corvalle

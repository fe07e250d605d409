#include "import/import_settings.h"

#include <optional>

#include "data/ini_file.h"
#include "data/settings.h"
#include "data/store.h"

namespace corvalle {
namespace {

const QString section = QStringLiteral("Import");
const QString historyType = QStringLiteral("Import");
constexpr int historyEntries = 10;

QString valueOr(const IniFile& ini, const QString& key, const QString& fallback)
{
    const QString value = ini.value(section, key);
    return value.isEmpty() ? fallback : value;
}

// The History entries of imports, newest first.
template <class Visit> void forEachImportEntry(Visit&& visit)
{
    HistoryTable& history = DataStore::current().history;
    if (history.open() != NoError)
        return;
    // A short table: read whole, in key order (by type, then newest first).
    auto cursor = history.read(HistoryTable::KeyType);
    for (HistoryRecord r; cursor.next(r);)
        if (r.type == historyType)
            visit(r);
}

} // namespace

ImportSettings readImportSettings()
{
    const IniFile ini(corvalIniPath());
    ImportSettings s;
    s.name = ini.value(section, QStringLiteral("Name"));
    s.type = valueOr(ini, QStringLiteral("Type"), s.type);
    s.categories = valueOr(ini, QStringLiteral("Categories"), s.categories);
    s.category = ini.value(section, QStringLiteral("Category"));
    return s;
}

void writeImportSettings(const ImportSettings& s)
{
    IniFile ini(corvalIniPath());
    ini.setValue(section, QStringLiteral("Name"), cutToWidth(s.name, 1024));
    ini.setValue(section, QStringLiteral("Type"), cutToWidth(s.type, 20));
    ini.setValue(section, QStringLiteral("Categories"), cutToWidth(s.categories, 20));
    ini.setValue(section, QStringLiteral("Category"), cutToWidth(s.category, 50));
}

QStringList importHistory()
{
    QStringList names;
    forEachImportEntry(
        [&names](const HistoryRecord& r) { names << r.fieldContents.clippedText(); });
    return names;
}

void rememberImportFile(const QString& fileName)
{
    HistoryTable& history = DataStore::current().history;
    if (history.open() != NoError)
        return;
    if (history.records() >= historyEntries) {
        std::optional<HistoryRecord> oldest;
        forEachImportEntry([&oldest](const HistoryRecord& r) { oldest = r; });
        if (oldest)
            history.remove(*oldest);
    }
    HistoryRecord entry;
    entry.type = historyType;
    entry.fieldContents = fileName;
    entry.date = today();
    entry.time = clockNow();
    history.add(entry);
}

} // namespace corvalle

/*
 * Keeps the import choices in an INI section and the imported file names in the history table.
 * Each read or write of the choices opens the INI file anew, so no copy is held here, while the
 * history calls go to the current DataStore.
 */
#include "import/import_settings.h"

#include "data/history_entries.h"
#include "data/ini_file.h"
#include "data/settings.h"
#include "data/store.h"

namespace corvalle {
namespace {

const QString section = QStringLiteral("Import");
const QString historyType = QStringLiteral("Import");

// A key that is present but empty counts as missing, so a blank value cannot replace a default.
QString valueOr(const IniFile& ini, const QString& key, const QString& fallback)
{
    const QString value = ini.value(section, key);
    return value.isEmpty() ? fallback : value;
}

} // namespace

ImportSettings readImportSettings()
{
    const IniFile ini(corvalIniPath());
    ImportSettings s;
    s.name = ini.value(section, QStringLiteral("Name"));
    // The fallback is the member's own initial value, so the defaults stand only in
    // ImportSettings.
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
    return historyNames(DataStore::current().history, historyType);
}

void rememberImportFile(const QString& fileName)
{
    addHistoryEntry(DataStore::current().history, historyType, fileName);
}

} // namespace corvalle

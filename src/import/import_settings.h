#pragma once

#include <QString>
#include <QStringList>

// What the Import window keeps between uses: its choices in CORVAL.INI [Import] and the
// files imported before in the History table.
namespace corvalle {

struct ImportSettings {
    QString name;                                           // the import file name
    QString type = QStringLiteral("HTML Document");         // the "Import From" choice
    QString categories = QStringLiteral("Make Best Guess"); // the category method
    QString category;                                       // "Category to Import:"
};

// The settings, each missing or blank one at its default.
ImportSettings readImportSettings();
// Writes the four settings, each cut to its width.
void writeImportSettings(const ImportSettings& settings);

// The import file names of the History table, newest first.
QStringList importHistory();
// Adds a History entry for `fileName` now; when the table holds ten entries or more (of
// both kinds), the oldest import entry gives way first. A failure is passed over.
void rememberImportFile(const QString& fileName);

} // namespace corvalle

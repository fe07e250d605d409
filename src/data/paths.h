#pragma once

#include <QString>

// Where the program keeps its files.
namespace corvalle {

// The data folder: `override` (from --data-dir) when given, else CORVALLE_DATA_DIR, else
// $XDG_DATA_HOME/corvalle (usually ~/.local/share/corvalle).
QString dataFolder(const QString& override = {});

// The config folder: CORVALLE_CONFIG_DIR, else $XDG_CONFIG_HOME/corvalle.
QString configFolder();

// The path of `fileName` inside the config folder.
QString configFile(const QString& fileName);

// Creates `folder` when missing, keeps it and its files private (0700, 0600) and makes it the
// current folder. False, with a reason in
// `error`, when it cannot be made or entered.
bool enterFolder(const QString& folder, QString* error);

} // namespace corvalle

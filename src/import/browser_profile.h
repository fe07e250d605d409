#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "import/import_file.h"

// The bookmarks of a browser's own profile, read without an export step: a Firefox
// profile's places.sqlite (read from a copy, since a running Firefox keeps it locked) or a
// Chromium profile's Bookmarks file.
namespace corvalle {

enum class Browser { Firefox, Chromium };

// "Firefox" or "Chromium".
QString browserName(Browser browser);

// The folder under `home` that holds a browser's profiles: ~/.mozilla/firefox or
// ~/.config/chromium.
QString profilesFolder(Browser browser, const QString& home);

// The profile a browser uses by default under `home`: the default profile named in
// ~/.mozilla/firefox/profiles.ini, or ~/.config/chromium/Default. Blank when none is named.
QString defaultProfileFolder(Browser browser, const QString& home);

// The browsers whose default profile under `home` holds bookmarks to import, in the order
// Firefox, Chromium.
std::vector<Browser> browsersWithBookmarks(const QString& home);

// The bookmarks of the profile in `folder`, each with its nearest folder as heading. On
// failure `errorText` says why and nothing is returned.
std::optional<std::vector<ScanFind>> readFirefoxBookmarks(const QString& folder,
                                                          QString* errorText);
std::optional<std::vector<ScanFind>> readChromiumBookmarks(const QString& folder,
                                                           QString* errorText);

// Imports the bookmarks of the profile in `folder` (the default profile when blank) as a
// file import does. Refused, with a message, when the profile cannot be read.
ImportOutcome importBrowserProfile(Browser browser, const QString& folder,
                                   const CategoryAssignment& categories,
                                   const ImportHooks& hooks = {});

} // namespace corvalle

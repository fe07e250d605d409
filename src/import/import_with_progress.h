#pragma once

#include <functional>

#include "import/browser_profile.h"
#include "import/import_file.h"

class QWidget;

// An import run the way the Import window runs it: under "Processing Records" with Cancel,
// then the completion message with the refused records, and the refresh notice to the open
// location lists.
namespace corvalle {

void importWithProgress(QWidget* parent,
                        const std::function<ImportOutcome(const ImportHooks&)>& import);

// The method and category the Import window keeps in CORVAL.INI ("Make Best Guess" unless
// "Selected Category" or "Ask for Each URL" is kept), asking over `parent` for "Ask".
CategoryAssignment savedCategoryAssignment(QWidget* parent);

// The bookmarks of `browser`'s default profile, filed by the saved method and category.
void importBrowserWithProgress(QWidget* parent, Browser browser);

} // namespace corvalle

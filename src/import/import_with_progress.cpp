/*
 * Runs an import function under a progress window, then reports the outcome. The caller supplies
 * the import as a function taking hooks, so importWithProgress() does not depend on the source;
 * importBrowserWithProgress() gives it a profile import with categories from the saved settings.
 */
#include "import/import_with_progress.h"

#include "categories/ask_category.h"
#include "categories/assign_category.h"
#include "data/browse_registry.h"
#include "data/prompter.h"
#include "import/import_progress.h"
#include "import/import_settings.h"

namespace corvalle {

void importWithProgress(QWidget* parent,
                        const std::function<ImportOutcome(const ImportHooks&)>& import)
{
    ImportOutcome outcome;
    {
        // The inner block destroys the progress window before the completion message appears; the
        // outcome is declared outside it to outlive the window.
        ImportProgress progress(parent);
        progress.show();
        outcome = import(progress.hooks());
    }
    // A refusal of the whole import has been shown; any other end says what was stored, also
    // when nothing was, and what was refused.
    if (outcome.status == ImportOutcome::Refused)
        return;
    Prompter::current().show(importReport(outcome), QStringLiteral("Complete"),
                             outcome.anyRefused() ? PromptIcon::Warning : PromptIcon::Information);
    // The lists are told only when something was stored, which can also be so after a stopped
    // import.
    if (outcome.stored > 0)
        RefreshThreads::current().notifyAll();
}

CategoryAssignment savedCategoryAssignment(QWidget* parent)
{
    const ImportSettings settings = readImportSettings();
    CategoryAssignment how;
    how.method = categoryMethodFrom(settings.categories, CategoryMethod::MakeBestGuess);
    how.selectedCategory = settings.category;
    how.ask = AskCategory::asker(parent);
    return how;
}

void importBrowserWithProgress(QWidget* parent, Browser browser)
{
    const CategoryAssignment categories = savedCategoryAssignment(parent);
    importWithProgress(parent, [browser, &categories](const ImportHooks& hooks) {
        return importBrowserProfile(browser, QString(), categories, hooks);
    });
}

} // namespace corvalle

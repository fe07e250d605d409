#pragma once

#include <QButtonGroup>
#include <QWidget>

#include "categories/assign_category.h"
#include "import/browser_profile.h"
#include "import/import_settings.h"

class QComboBox;
class QLabel;

// The Import window: the user picks a file, says what kind it is and how its locations get
// their categories, and runs the import; the files imported before are offered again.
namespace corvalle {

class ImportMain : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* procedure = "ImportMain";

    explicit ImportMain(QWidget* parent = nullptr);

private:
    void fillHistory();
    // The "Category to Import:" list from the Categories table, keeping the choice.
    void fillCategories();
    void showCategoryChoice();
    void browse();
    void ok();
    void importFavorites();
    // The profile in `folder`, the browser's default one when blank.
    void importBrowser(Browser browser, const QString& folder = {});
    void chooseProfile(Browser browser);
    ImportSettings shownSettings() const;
    CategoryAssignment categoryAssignment();
    // Runs an import over the progress window and shows its completion message.
    QString checkedText(const QButtonGroup& group) const;

    QString workingFolder_; // the current folder when the window opened
    QComboBox* fileName_;
    QButtonGroup types_;
    QButtonGroup methods_;
    QLabel* categoryPrompt_;
    QComboBox* category_;
};

} // namespace corvalle

#pragma once

#include <vector>

#include <QDialog>

#include "categories/assign_category.h"
#include "data/records.h"
#include "widgets/tab_caption_colours.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// The Category Assignment window: the user picks the category of one incoming location,
// adds one on the spot, takes the best guess, or stops the run.
namespace corvalle {

class AskCategory : public QDialog {
    Q_OBJECT
public:
    // Asks modally for `location` with `proposal` as the best guess. A pick is also left in
    // DataStore::current().categories.record, which is blank after any other answer.
    static CategoryAnswer run(QWidget* parent, const LocationRecord& location,
                              const QString& proposal);
    // The question an import hands to assignCategory(): this window over `parent`.
    static AskForCategory asker(QWidget* parent);

    // The window (used by run() and by tests).
    AskCategory(QWidget* parent, const LocationRecord& location, const QString& proposal);

    CategoryAnswer answer() const { return answer_; }

    // Esc and the close box ask whether to stop the run; No returns to the window.
    void reject() override;

private:
    // Reads the list again, with the highlight on `category` (or the first one).
    void fill(const QString& category);
    // "&Select", Enter or a double-click: the highlighted category is the answer.
    void select();
    void useBestGuess();
    void insertCategory();

    QTreeWidget* list_ = nullptr;
    QPushButton* select_ = nullptr;
    std::vector<CategoryRecord> categories_; // in list order
    CategoryAnswer answer_;
    TabCaptionColours tabColours_;
};

} // namespace corvalle

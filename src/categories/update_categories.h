#pragma once

#include <functional>

#include <QDialog>

#include "data/records.h"
#include "data/request.h"
#include "widgets/required_field_check.h"
#include "widgets/tab_caption_colours.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The category form: adds or changes the category in DataStore::current().categories.record,
// with its description, its HTML pieces and its locations; or deletes it with them without
// showing a window.
namespace corvalle {

class LocationListView;
class MemoEdit;
class OneCategoryListModel;

class UpdateCategories : public QDialog {
    Q_OBJECT
public:
    // Completed when the category was saved (a new one also when a piece or location added
    // from its tabs stored it first) or deleted.
    static Response run(QWidget* parent, Request request);

    // The window of an insert or change request (used by run() and by tests).
    UpdateCategories(QWidget* parent, Request request);

    // "&OK": the required-field check, then the write; a refused write keeps the form open.
    void accept() override;
    // "Cancel": the category is not written.
    void reject() override;

    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* name() const { return name_; }
    MemoEdit* description() const { return description_; }
    QTreeWidget* htmlList() const { return htmlList_; }
    LocationListView* locationList() const { return locationList_; }

private:
    QWidget* buildGeneralTab();
    QWidget* buildHtmlTab();
    QWidget* buildLocationsTab();
    // The tab's row of New, Edit and Delete, each running `form` with its request.
    QLayout* commandRow(const char* tab, const std::function<void(Request)>& form);
    // Writes the form's category (left in the category record); true when it was written.
    bool write();
    // A piece or location is filed under a stored category: a new one is written first.
    bool storedForChildren();
    void showChildren();
    void fillHtmlList();
    // Edit and Delete of a tab need a highlighted row.
    void updateButtons();
    void runHtmlForm(Request request);
    void runLocationForm(Request request);
    void tabChanged(int tab);

    QString storedName() const { return stored_.category.clippedText(); }

    CategoryRecord callersRecord_;
    CategoryRecord stored_; // as stored (no id yet for a new one): its children go under its name
    RequiredFieldCheck requiredFields_;
    TabCaptionColours tabColours_;
    QLineEdit* name_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    MemoEdit* description_ = nullptr;
    QTreeWidget* htmlList_ = nullptr;
    OneCategoryListModel* locationModel_ = nullptr;
    LocationListView* locationList_ = nullptr;
};

} // namespace corvalle

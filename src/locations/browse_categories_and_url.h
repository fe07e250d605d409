#pragma once

#include <QWidget>

#include "data/request.h"

class QLineEdit;
class QMenu;
class QSplitter;

// Browse Locations by Category: the categories on the left, the locations of the highlighted
// one on the right (never those of a blank category), a bar between them that shares the
// width, and every location command of Browse Locations on the right-hand list. The category
// list's keys run the category form. At most one is open; it reads both lists again on the
// refresh notice.
namespace corvalle {

class CategoryListView;
class LocationCommands;
class LocationListModel;
class LocationListView;

class BrowseCategoriesAndURL : public QWidget {
    Q_OBJECT
public:
    static constexpr char procedure[] = "BrowseCategoriesAndURL";

    explicit BrowseCategoriesAndURL(QWidget* parent = nullptr);
    ~BrowseCategoriesAndURL() override;

    CategoryListView* categories() const { return categories_; }
    LocationListView* list() const { return list_; }
    QSplitter* splitter() const { return splitter_; }
    QLineEdit* locator() const { return locator_; }

    // The right-click menu for `column` of the location list (the caller owns it).
    QMenu* contextMenu(int column);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildLocator();
    // Shows the locations of the highlighted category.
    void categoryChanged();
    void runCategoryForm(Request request);
    void locateDescription();
    // Reads both lists again, keeping both highlights.
    void readAgain();
    void restoreState();
    void saveState();

    LocationListModel* model_;
    LocationListView* list_;
    CategoryListView* categories_;
    LocationCommands* commands_;
    QSplitter* splitter_ = nullptr;
    QLineEdit* locator_ = nullptr;
    QString shownCategory_;
    bool stateSaved_ = false;
};

} // namespace corvalle

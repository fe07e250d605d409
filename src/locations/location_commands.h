#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "data/request.h"

class QAction;
class QComboBox;
class QHBoxLayout;
class QMenu;
class QModelIndex;
class QPoint;
class QPushButton;
class QToolBar;
class QWidget;

// The location commands of a location window, on the location highlighted in its list: the
// window's toolbar, the "Actions" group, the row of command buttons and the right-click menu,
// with what each does (the location form, copy, launch, the link test, the query, the
// browser capture, and shortcuts dropped on the list). Browse Locations and Browse Locations
// by Category both offer them; each window lays the pieces out itself.
namespace corvalle {

class LocationListModel;
class LocationListView;

class LocationCommands : public QObject {
    Q_OBJECT
public:
    // `window` parents the forms and closes when a link test is cancelled.
    LocationCommands(QWidget* window, LocationListView* list);

    // The window's toolbar: the browser capture, the query and the copy and launch buttons.
    QToolBar* toolBar() const { return toolBar_; }
    // The action combo with "Copy to clipboard (action)" and "Launch URL".
    QWidget* actionsGroup() const { return actions_; }
    // &Query, &Reset, &New, &Edit, &Delete, &Test, &Print and Cl&ose, kept to the right.
    QHBoxLayout* commandRow() const { return commandRow_; }

    // The right-click menu for `column` of the list (the caller owns it).
    QMenu* contextMenu(int column);
    // What dropping `files` on the list does.
    void dropFiles(const QStringList& files);

    // The category a new location starts in (none by default).
    std::function<QString()> newCategory;

Q_SIGNALS:
    // A command stored or removed locations (and perhaps categories) beyond the highlighted
    // row: the list has been read again, the window's other lists may want to be.
    void locationsChanged();

private:
    QPushButton* addButton(const QString& text, const QString& tip, const char* name,
                           const char* iconName = nullptr);
    void buildToolBar();
    void buildActions();
    void updateButtons();
    void updateReset();

    void runForm(Request request);
    void doubleClicked(const QModelIndex& index);
    void copyToClipboard();
    void launchHighlighted();
    void testHighlighted();
    void query();
    void resetQuery();
    void captureFromBrowser();
    void showContextMenu(const QPoint& pos);
    // Reads the list again, keeping the highlight, and tells the window.
    void readAgain();

    QWidget* window_;
    LocationListView* list_;
    LocationListModel* model_;
    QString queryText_;

    QToolBar* toolBar_ = nullptr;
    QWidget* actions_ = nullptr;
    QHBoxLayout* commandRow_ = nullptr;
    QComboBox* action_ = nullptr;
    QAction* grabUrl_ = nullptr;
    QAction* toolReset_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* launch_ = nullptr;
    QPushButton* query_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace corvalle

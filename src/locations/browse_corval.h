#pragma once

#include <QWidget>

#include "data/records.h"
#include "data/request.h"
#include "locations/location_list_model.h"
#include "widgets/tab_caption_colours.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

// Browse Locations: every location in the order of the chosen tab, with the commands that
// add, change, delete, copy, launch and test the highlighted one, and the query that narrows
// the list. At most one is open; it reads its list again on the refresh notice.
namespace corvalle {

class LocationCommands;
class LocationListView;

class BrowseCORVAL : public QWidget {
    Q_OBJECT
public:
    static constexpr char procedure[] = "BrowseCORVAL";

    explicit BrowseCORVAL(QWidget* parent = nullptr);
    ~BrowseCORVAL() override;

    LocationListView* list() const { return list_; }
    QTabWidget* tabs() const { return tabs_; }

    // The right-click menu for `column` of the list (the caller owns it).
    QMenu* contextMenu(int column);

    // What dropping `files` on the list does.
    void dropFiles(const QStringList& files);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTabs();
    void tabChanged(int tab);
    ListOrder tabOrder(int tab) const;
    void saveListState();
    void selectCategory();
    void findChanged(const QString& text);

    LocationListModel* model_;
    LocationListView* list_;
    LocationCommands* commands_;
    TabCaptionColours tabColours_;
    QString category_; // the Category tab's
    bool stateSaved_ = false;

    QTabWidget* tabs_ = nullptr;
    QLineEdit* find_ = nullptr;
    QPushButton* selectCategory_ = nullptr;
};

} // namespace corvalle

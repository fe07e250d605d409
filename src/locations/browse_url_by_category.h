#pragma once

#include <QDialog>

#include "data/request.h"
#include "locations/list_state.h"
#include "locations/location_list_model.h"
#include "widgets/tab_caption_colours.h"

class QPushButton;

// Browse Location by Category: the locations of the current category (the category record of
// the data store when the window opens), with New, Edit and Delete. The category windows open
// it, and their Locations tab shows the same kind of list.
namespace corvalle {

class LocationListView;

// The rows of a one-category list: the address cut to 60 characters, the description to
// `descriptionShown`, and a rating of 0 shown as "0".
class OneCategoryListModel : public LocationListModel {
    Q_OBJECT
public:
    OneCategoryListModel(LocationsTable& table, int descriptionShown, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Shows the locations of `category` by description.
    void showCategory(const QString& category);

private:
    int descriptionShown_;
};

// A layout with the columns of `shown` in their order and every other column hidden.
ListLayout layoutShowing(const ListLayout& shown);

// Runs the location form for `request` on the location highlighted in `list` (a new location
// starts in `category`), then reads the list again and highlights that location; the other
// open location lists get the refresh notice. Completed when the form saved or deleted.
Response runLocationForm(QWidget* parent, LocationListView* list, Request request,
                         const QString& category);

class BrowseURL_K_Category : public QDialog {
    Q_OBJECT
public:
    static constexpr char procedure[] = "BrowseURL:K_Category";

    // Runs the window until it closes; when one is open already it is brought forward.
    static void run(QWidget* parent);

    explicit BrowseURL_K_Category(QWidget* parent = nullptr);
    ~BrowseURL_K_Category() override;

    LocationListView* list() const { return list_; }

protected:
    bool event(QEvent* event) override;

private:
    void updateButtons();

    QString category_;
    OneCategoryListModel* model_;
    LocationListView* list_;
    TabCaptionColours tabColours_;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
};

} // namespace corvalle

#pragma once

#include <QWidget>

class QVBoxLayout;

// What an empty collection shows inside its location list: a few words and the ways to fill
// it (the browsers' bookmarks found on this machine, a file through the Import window, a
// first location typed in). It hides itself as soon as the store holds a location.
namespace corvalle {

class LocationListView;

class FirstStartPanel : public QWidget {
    Q_OBJECT
public:
    // Over `list`'s rows; `window` parents the imports and opens the Import window.
    FirstStartPanel(LocationListView* list, QWidget* window);

    // Shows the panel while the store holds no location.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void importFile();

    LocationListView* list_;
    QWidget* window_;
};

} // namespace corvalle

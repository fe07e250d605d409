#pragma once

#include <memory>

#include <QTimer>
#include <QWidget>

#include "favorites/favorites_import.h"
#include "favorites/favorites_window_parts.h"

class QProgressBar;

// "Loading URLs...": the import of the Favorites tree, paced by a timer. The first tick finds
// the folder, the second lists the tree, and every later one stores the next entries, each
// tick's locations committed together, until the count is shown and the window closes.
namespace corvalle {

class Read_IE_URLs : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* procedure = "Read_IE_URLs";
    static constexpr std::size_t entriesPerTick = 20;

    // Takes the category method and category the Import window left in its settings.
    explicit Read_IE_URLs(int paceMs = 1000, QWidget* parent = nullptr);
    ~Read_IE_URLs() override;

    // Asks first; the window, or null when the user declined.
    static QWidget* start();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void tick();
    void findFolder();
    void listTree();
    void importEntries();
    void finish();

    const int paceMs_;
    int stage_ = 1;
    QString folder_;
    std::unique_ptr<FavoritesImport> import_;
    FavoritesWindowParts parts_;
    QProgressBar* bar_;
    QTimer timer_;
    bool finished_ = false;
};

} // namespace corvalle

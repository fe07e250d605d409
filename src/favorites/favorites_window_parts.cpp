/*
 * Builds and fills the widgets that the Favorites windows have in common.
 * addFavoritesWindowParts() runs once on a window without a layout and returns pointers to the
 * parts, which the window owns from then on; the two show functions take those pointers to fill
 * the list and the folder line.
 */
#include "favorites/favorites_window_parts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "widgets/dialog_units.h"

namespace corvalle {
namespace {

// A count of characters, not of pixels or dialog units.
constexpr int shownFolderWidth = 129;

} // namespace

FavoritesWindowParts addFavoritesWindowParts(QWidget* window, const QList<QWidget*>& ownLines)
{
    // Created without a parent: the window becomes the parent when its layout takes them in.
    FavoritesWindowParts parts{new QTreeWidget,
                               new QLabel(QStringLiteral("Loading locations from:")), new QLabel};
    parts.list->setObjectName(QStringLiteral("shortcuts"));
    parts.list->setHeaderLabels({QStringLiteral("Shortcut"), QStringLiteral("URL")});
    parts.list->setRootIsDecorated(false);
    // Spares the view measuring each row, which matters for a large tree.
    parts.list->setUniformRowHeights(true);
    parts.list->header()->resizeSection(0, dialogUnits(window, 183, 0).width());
    parts.textLine->setObjectName(QStringLiteral("textLine"));
    parts.folder->setObjectName(QStringLiteral("folder"));
    // By default a label guesses whether its text is markup; a folder or an address holding tags
    // must show as written.
    for (QLabel* line : {parts.textLine, parts.folder})
        line->setTextFormat(Qt::PlainText);

    auto* exit = new QToolButton;
    exit->setObjectName(QStringLiteral("exit"));
    exit->setIcon(QIcon(QStringLiteral(":/icons/browse-exit.svg")));
    exit->setIconSize(QSize(32, 32));
    exit->setToolTip(QStringLiteral("Close"));
    exit->setAccessibleName(QStringLiteral("Close"));
    QObject::connect(exit, &QToolButton::clicked, window, &QWidget::close);

    auto* layout = new QVBoxLayout(window);
    // The stretch gives the list the spare height; the lines below keep theirs.
    layout->addWidget(parts.list, 1);
    layout->addWidget(parts.textLine);
    for (QWidget* line : ownLines)
        layout->addWidget(line);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(parts.folder, 1);
    bottom->addWidget(exit);
    layout->addLayout(bottom);
    // The sub-window takes the window's minimum: room for both columns.
    window->setMinimumSize(dialogUnits(window, 300, 180));
    window->resize(dialogUnits(window, 320, 200));
    return parts;
}

void showShortcuts(QTreeWidget* list, const std::vector<ShortcutEntry>& entries)
{
    list->clear();
    // The items are added in one call, so the view handles one insertion instead of one for each
    // file. Row n stays entry n, which the import window relies on to select the entry it has
    // reached.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const ShortcutEntry& entry : entries)
        items << new QTreeWidgetItem(QStringList{entry.path, entry.address});
    list->addTopLevelItems(items);
}

void showFavoritesFolder(QLabel* label, const QString& folder)
{
    label->setText(folder.left(shownFolderWidth));
    label->setToolTip(folder);
}

} // namespace corvalle

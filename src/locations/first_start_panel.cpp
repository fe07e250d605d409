#include "locations/first_start_panel.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/store.h"
#include "import/import_main.h"
#include "import/import_with_progress.h"
#include "locations/location_list_view.h"
#include "widgets/command_table.h"
#include "widgets/single_instance.h"

namespace corvalle {
namespace {

QPushButton* addButton(QVBoxLayout* layout, const QString& text, const QString& name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

bool storeHoldsNoLocation()
{
    LocationsTable& locations = DataStore::current().locations;
    return locations
        .readPage(locations.keyOrder(LocationsTable::K_Location), nullptr, nullptr, true, 1)
        .empty();
}

} // namespace

FirstStartPanel::FirstStartPanel(LocationListView* list, QWidget* window)
    : QWidget(list->viewport())
    , list_(list)
    , window_(window)
{
    setObjectName(QStringLiteral("firstStart"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel(QStringLiteral("Your collection holds no location yet.\n"
                                  "Bring in the bookmarks you have, or add a first location."));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    for (const Browser browser : browsersWithBookmarks(QDir::homePath())) {
        const QString name = browserName(browser);
        QPushButton* button = addButton(layout, QStringLiteral("Import from ") + name,
                                        QStringLiteral("importFrom") + name);
        connect(button, &QPushButton::clicked, this,
                [this, browser] { importBrowserWithProgress(window_, browser); });
    }
    connect(addButton(layout, QStringLiteral("Import a file..."), QStringLiteral("importFile")),
            &QPushButton::clicked, this, &FirstStartPanel::importFile);
    connect(addButton(layout, QStringLiteral("New Location"), QStringLiteral("newLocation")),
            &QPushButton::clicked, list_, &LocationListView::insertPressed);

    list_->viewport()->installEventFilter(this);
    QAbstractItemModel* model = list_->model();
    connect(model, &QAbstractItemModel::modelReset, this, &FirstStartPanel::update);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FirstStartPanel::update);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FirstStartPanel::update);
    update();
}

void FirstStartPanel::update()
{
    setVisible(storeHoldsNoLocation());
    if (isVisible())
        place();
}

bool FirstStartPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void FirstStartPanel::place()
{
    const QSize size = sizeHint().boundedTo(list_->viewport()->size());
    const QRect area = list_->viewport()->rect();
    setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    raise();
}

void FirstStartPanel::importFile()
{
    if (QMdiArea* area = mdiAreaOf(window_))
        startWindow(QLatin1String(ImportMain::procedure), area);
}

} // namespace corvalle

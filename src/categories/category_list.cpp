/*
 * Builds a flat two-column list and refills it from category records, one row each, in the order
 * given.
 */
#include "categories/category_list.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace corvalle {

QTreeWidget* newCategoryList()
{
    // Has no parent yet: the caller places it in a window or deletes it.
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Description")});
    list->header()->setStretchLastSection(true);
    return list;
}

void showCategories(QTreeWidget* list, const std::vector<CategoryRecord>& categories)
{
    constexpr int descriptionShown = 255;
    list->clear();
    // Gathered first and added in one call, so the view takes in all the rows at once.
    QList<QTreeWidgetItem*> items;
    for (const CategoryRecord& c : categories)
        items << new QTreeWidgetItem(
            {c.category.clippedText(), c.description.clippedText().left(descriptionShown)});
    list->addTopLevelItems(items);
}

} // namespace corvalle

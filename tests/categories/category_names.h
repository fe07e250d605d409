#pragma once

#include <QStringList>

#include "data/store.h"

// The names of the stored categories, in key order.
inline QStringList categoryNames(corvalle::DataStore& store)
{
    QStringList names;
    auto cursor = store.categories.read(corvalle::CategoriesTable::K_Category);
    corvalle::CategoryRecord c;
    while (cursor.next(c))
        names << c.category.clippedText();
    return names;
}

#pragma once

#include <vector>

#include "data/records.h"

class QTreeWidget;

// The list the category lookups show: one line a category, its name and its description.
namespace corvalle {

// An empty list with the columns "Category" and "Description".
QTreeWidget* newCategoryList();

// Shows `categories` in their order (the first 255 characters of each description).
void showCategories(QTreeWidget* list, const std::vector<CategoryRecord>& categories);

} // namespace corvalle

#pragma once

#include <vector>

#include "data/records.h"

namespace corvalle {

// The category records a location can be filed under, in name order: every category but
// the two that hold page HTML ("_before all" and "_after all" in any letter case). Empty
// when the table cannot be opened (its message shown).
std::vector<CategoryRecord> assignableCategories();

} // namespace corvalle

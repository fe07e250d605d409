#pragma once

#include "data/error_codes.h"
#include "data/records.h"
#include "data/request.h"

// The writes of the category form. A category's HTML pieces and locations follow its name: a
// rename carries the new name to all of them and a delete removes them, each in one
// transaction, so a failure leaves everything as it was. Every completed write posts the
// refresh notice, so that open location lists show it at once.
namespace corvalle {

// Inserts `category` (its id set when stored) for an insert request, else changes the stored
// one. A name that another category has in any letter case is refused with the duplicate-key
// message; so is a rename that would give the category two HTML pieces of one type (pieces
// kept under the new name without a category of that name).
ErrorCode saveCategory(Request request, CategoryRecord& category);

// The standard confirmation, then the category is deleted with its HTML pieces and its
// locations. True when it was deleted.
bool deleteCategory(const CategoryRecord& category);

} // namespace corvalle

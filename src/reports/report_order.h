#pragma once

#include <QString>

#include "data/table_manager.h"

// A report's order expression: a comma-separated list of location fields, each optionally
// inside UPPER() for a comparison without regard to case (a bare text field compares letter
// for letter, capitals first) and with a leading "-" for descending order:
// "-URL:Rating,UPPER(URL:Description)". A field is named as "URL:Rating" or "Rating".
namespace corvalle {

// The read order `expression` means; an empty expression is the address order. On a bad
// expression `error` says what is wrong and the result is empty.
ReadOrder compileLocationOrder(const QString& expression, QString* error);

} // namespace corvalle

#pragma once

#include <QStringList>
#include <QTextStream>

#include "data/store.h"

// corvalle-cli categories html: lists, sets and deletes the HTML pieces of a category.
namespace corvalle {

// Runs the words after "categories html" (list NAME, set NAME TYPE TEXT, delete NAME TYPE);
// results go to `out`, messages to `err`. TEXT "-" reads the HTML from standard input.
// Returns the exit code.
int runCategoryHtml(DataStore& store, const QStringList& words, QTextStream& out, QTextStream& err);

} // namespace corvalle

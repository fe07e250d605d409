#pragma once

#include <QStringList>
#include <QTextStream>

#include "data/store.h"

// corvalle-cli export FILE --type table|simple|frame|ascii|csv|bookmarks [--selected CATEGORY]
// [--order location|description] [--site-info] [--rating]: writes the collection to FILE and
// prints where it wrote and how many locations.
namespace corvalle {

// `words` are the words after "export". Returns the exit code.
int runExport(DataStore& store, const QStringList& words, QTextStream& out, QTextStream& err);

} // namespace corvalle

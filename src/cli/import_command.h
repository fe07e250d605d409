#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

#include "data/store.h"

// corvalle-cli import and clipboard-scan: the file import and the clipboard scanner from a
// terminal.
namespace corvalle {

// Runs the words after "import" (FILE [--type html|csv|text] [--method selected|guess|ask]
// [--category C]) on `store`: the completion message to `out`, messages to `err`. "ask" asks on the
// terminal; without one it takes every best guess. Returns the exit code.
int runImport(DataStore& store, const QStringList& words, QTextStream& out, QTextStream& err);

// Runs "clipboard-scan": the finds of the text read from `in` (standard input when null) as
// tab-separated address, description, site information and category, one a line. Nothing
// is stored. Returns the exit code.
int runClipboardScan(const QStringList& words, QTextStream& out, QTextStream& err,
                     QIODevice* in = nullptr);

} // namespace corvalle

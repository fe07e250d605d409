#pragma once

#include <QStringView>

#include "import/scan_find.h"

namespace corvalle {

// ScanTextLine: the addresses of one line of any text. An address starts at the first of the
// markers "a href" (any case; its value is read as in an HTML line) and "http://",
// "https://", "ftp://", "telnet://", "news://", "gopher://" (exact case) and ends before the
// first blank character, comma or "<", less a sentence's closing punctuation. The rest of
// the line after it is both the description and the site information, and the search goes
// on in that rest. Finds carry no heading.
void scanTextLine(QStringView line, const FindHandler& found);

} // namespace corvalle

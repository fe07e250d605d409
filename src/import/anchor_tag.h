#pragma once

#include <QStringView>

#include "import/scan_find.h"

// Reading an anchor start tag from the point where its "href" was found.
namespace corvalle {

struct HrefValue {
    bool isAttribute = false; // an "=" follows the name: otherwise the "href" is only text
    QStringView value;        // without its quotes
    qsizetype afterValue = 0; // index just past the value and its closing quote
    bool closed = true;       // false when its opening quote is not closed in the text
};

// The value of the attribute whose name ends at `afterName`: blanks may stand around "=";
// the value is in double or single quotes, or bare up to a blank or ">". A quote that is
// not closed on the text ends the value at the first blank or ">".
HrefValue readHrefValue(QStringView text, qsizetype afterName);

// Walks the attributes of a start tag from `from` to its closing ">", skipping quoted values
// whole (an ICON data address is several KB) and keeping the bookmark attributes TAGS,
// SHORTCUTURL and ADD_DATE in `find`, and the HREF value in `href` when one is asked for.
// Returns the index just past ">", or text.size() when the tag is not closed in `text`.
qsizetype readTagRest(QStringView text, qsizetype from, ScanFind& find, HrefValue* href = nullptr);

} // namespace corvalle

#pragma once

#include <QStringView>

#include "import/scan_find.h"

namespace corvalle {

// The category of a clipboard find that follows no heading.
inline constexpr QLatin1StringView clipboardCategory("Clipboard");

// ScanClipboardText: the addresses of a whole clipboard text, in passes. A pass takes the
// first "href" value when there is one (an "<h3>" heading or a bookmark folder heading
// before it gives that one find its category), else the first of "http://" or "https://"
// (whichever comes earlier), "ftp://", "telnet://", "mailto:", "www." in that order, up to
// the first blank character, else the first comma, else the end of the text. A description
// or site information never runs past the end of its line. Every find carries its category
// in `heading`: the heading, or "Clipboard".
void scanClipboardText(QStringView text, const FindHandler& found);

} // namespace corvalle

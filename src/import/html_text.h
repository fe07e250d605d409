#pragma once

#include <QString>
#include <QStringView>

// Text taken from HTML into a field.
namespace corvalle {

// `raw` with its character references decoded: every named reference of HTML (&eacute;,
// &hellip;, &nbsp; as a blank) and the numeric &#NN; and &#xHH;. Only a reference closed by
// ";" is decoded, so a bare "&" (as in an address written unescaped, ?a=1&b=2) stays as it
// is. Leading blank characters are dropped and the text is cut to `width` characters.
QString htmlFieldText(QStringView raw, int width);

// `raw` without its leading blank characters, cut to `width` characters.
QString plainFieldText(QStringView raw, int width);

// Whether an address read from an href is taken: one that holds ":", "www" or ".com", or an
// anchor in the same page ("#top", which the callers do not store).
bool acceptableHtmlAddress(const QString& address);

} // namespace corvalle

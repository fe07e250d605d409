#pragma once

#include <QString>

// Text from the store goes into a page escaped, so that no value can end an element or an
// attribute early.
namespace corvalle {

// `& < >` as entities: text between elements.
QString escapeHtmlText(const QString& text);
// `& < > "` as entities: a value inside double quotes.
QString escapeHtmlAttribute(const QString& text);

} // namespace corvalle

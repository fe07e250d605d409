/*
 * Translates export types to the texts kept in the settings and back through one table, and tells
 * which types produce HTML.
 */
#include "export/export_options.h"

namespace corvalle {
namespace {

constexpr struct {
    ExportType type;
    const char* text;
} typeTexts[] = {
    {ExportType::Table, "HTML - Table"},
    {ExportType::Simple, "HTML - Simple"},
    {ExportType::Frame, "HTML - Frame"},
    {ExportType::Ascii, "ASCII"},
    {ExportType::CommaDelimited, "Comma-Delimited"},
    {ExportType::Bookmarks, "Bookmark file"},
    {ExportType::Xbel, "XBEL file"},
};

} // namespace

QString exportTypeText(ExportType type)
{
    for (const auto& t : typeTexts)
        if (t.type == type)
            return QString::fromLatin1(t.text);
    // A type without an entry, such as None, gives a null string, which exportTypeOf() reads as
    // None again.
    return {};
}

ExportType exportTypeOf(const QString& text)
{
    // Spaces around the text and its case do not matter: " ascii " gives Ascii.
    const QString wanted = text.trimmed();
    for (const auto& t : typeTexts)
        if (wanted.compare(QLatin1String(t.text), Qt::CaseInsensitive) == 0)
            return t.type;
    return ExportType::None;
}

bool isHtmlStyle(ExportType type)
{
    return type == ExportType::Table || type == ExportType::Simple || type == ExportType::Frame;
}

} // namespace corvalle

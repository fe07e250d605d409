/*
 * Looks up the HTML kept per category, either one piece by category and type or, by walking the
 * same key, the filled pieces of one category.
 */
#include "export/category_pieces.h"

namespace corvalle {

CategoryPieceReader::CategoryPieceReader(CatHtmlTable& table)
    : table_(table)
{
}

QString CategoryPieceReader::piece(const QString& category, const char* type)
{
    CatHtmlRecord probe;
    probe.category = category;
    probe.typeOfHtml = QString::fromLatin1(type);
    const std::optional<CatHtmlRecord> found = table_.find(CatHtmlTable::KeyCategoryHTML, probe);
    // A missing record gives an empty string, so of() fills its five fields without testing each.
    return found ? found->htmlToAdd.clippedText() : QString();
}

CategoryPieces CategoryPieceReader::of(const QString& category)
{
    using namespace html_piece;
    return {piece(category, replaceTitle), piece(category, beforeCategory),
            piece(category, beforeCategoryTitle), piece(category, afterCategoryTitle),
            piece(category, afterCategory)};
}

QList<CatHtmlRecord> CategoryPieceReader::inKeyOrder(const QString& category)
{
    CatHtmlRecord from;
    from.category = category;
    auto cursor = table_.read(CatHtmlTable::KeyCategoryHTML, true, from);
    QList<CatHtmlRecord> pieces;
    CatHtmlRecord r;
    // The walk starts at the category and ends at the first record of another one, which relies on
    // the key keeping a category's records together.
    while (cursor.next(r) && sameText(r.category, category, Qt::CaseInsensitive)) {
        if (!r.htmlToAdd.isBlank())
            pieces << r;
    }
    return pieces;
}

} // namespace corvalle

/*
 * Finds, stores and removes a category's HTML pieces by the pair of category name and type. The
 * table functions start from pieceKey(), a record with just those two fields set, and search
 * KeyCategoryHTML with it.
 */
#include "categories/category_html_pieces.h"

namespace corvalle {
namespace {

CatHtmlRecord pieceKey(const QString& category, const QString& type)
{
    CatHtmlRecord key;
    key.category = category;
    key.typeOfHtml = type;
    return key;
}

} // namespace

const QStringList& htmlPieceTypes()
{
    static const QStringList types{
        QStringLiteral("Replace Title"), QStringLiteral("Before Category"),
        QStringLiteral("Before Category Title"), QStringLiteral("After Category Title"),
        QStringLiteral("After Category")};
    return types;
}

QString htmlPieceType(const QString& typed)
{
    for (const QString& type : htmlPieceTypes())
        if (sameText(type, typed, Qt::CaseInsensitive))
            return type;
    return {};
}

bool fitsHtmlPiece(const QString& html)
{
    // Counted in code points, not UTF-16 units: 1000 characters that take two units each still
    // fit, although QString::size() gives 2000 for them.
    return clipped(html).toUcs4().size() <= htmlPieceWidth;
}

std::vector<CatHtmlRecord> htmlPiecesOf(CatHtmlTable& table, const QString& category)
{
    std::vector<CatHtmlRecord> pieces;
    // The empty type starts the read ahead of the category's pieces; the loop ends at the first
    // record of another category.
    auto cursor = table.read(CatHtmlTable::KeyCategoryHTML, true, pieceKey(category, QString()));
    CatHtmlRecord piece;
    while (cursor.next(piece) && sameText(piece.category, category, Qt::CaseInsensitive))
        pieces.push_back(piece);
    return pieces;
}

ErrorCode setHtmlPiece(CatHtmlTable& table, const QString& category, const QString& type,
                       const QString& html)
{
    if (!fitsHtmlPiece(html))
        return FieldContentsError;
    CatHtmlRecord piece = pieceKey(category, type);
    if (const std::optional<CatHtmlRecord> stored =
            table.find(CatHtmlTable::KeyCategoryHTML, piece)) {
        // Continues with the stored record, so that put() gets its id; the bare key has none.
        piece = *stored;
        piece.htmlToAdd = html;
        return table.put(piece);
    }
    piece.htmlToAdd = html;
    return table.add(piece);
}

ErrorCode deleteHtmlPiece(CatHtmlTable& table, const QString& category, const QString& type)
{
    const std::optional<CatHtmlRecord> stored =
        table.find(CatHtmlTable::KeyCategoryHTML, pieceKey(category, type));
    return stored ? table.remove(*stored) : RecordNotFoundError;
}

} // namespace corvalle

/*
 * Reads and writes the HTML pieces that belong to a category, found by category name and type
 * together. saveHtmlPiece() serves the form and works on the current store with insert(),
 * validate() and change(). setHtmlPiece() and deleteHtmlPiece() work on a table the caller passes,
 * looking the piece up by its key first. The list of types at the top is what typed type names are
 * matched against.
 */
#include "categories/cat_html_pieces.h"

#include "data/sql_filter.h"
#include "data/store.h"

namespace corvalle {
namespace {

// More than a category can hold, so that stray rows of other types show too.
constexpr int piecesRead = 100;

// Only the two key fields are filled in; setHtmlPiece() also uses this record as the new piece
// when the lookup finds none.
CatHtmlRecord pieceKey(const QString& category, const QString& type)
{
    CatHtmlRecord key;
    key.category = category;
    key.typeOfHtml = type;
    return key;
}

} // namespace

// The array is built on the first call and lives until the program ends, so the reference stays
// valid.
const std::array<HtmlType, 5>& htmlTypes()
{
    static const std::array<HtmlType, 5> types = {{
        {"Replace Title", "&Replace Title"},
        {"Before Category", "&Before Category"},
        {"Before Category Title", "Before &Category Title"},
        {"After Category Title", "After Category &Title"},
        {"After Category", "&After Category"},
    }};
    return types;
}

QString defaultHtmlType()
{
    return QStringLiteral("Before Category");
}

QString htmlTypeNamed(const QString& text)
{
    // The answer is the spelling from the list, not the caller's: "before category" gives "Before
    // Category".
    for (const HtmlType& type : htmlTypes())
        if (sameText(text, QLatin1String(type.value), Qt::CaseInsensitive))
            return QLatin1String(type.value);
    return {};
}

CatHtmlRecord newHtmlPiece(const QString& category)
{
    CatHtmlRecord piece;
    piece.category = category;
    piece.typeOfHtml = defaultHtmlType();
    return piece;
}

std::vector<CatHtmlRecord> htmlPiecesOf(const QString& category, CatHtmlTable* pieces)
{
    CatHtmlTable& table = pieces ? *pieces : DataStore::current().catHtml;
    // A table that cannot be opened gives the same empty result as a category without pieces.
    if (table.open() != NoError)
        return {};
    const SqlFilter ofCategory = table.valueEquals(CatHtmlTable::Category, clipped(category));
    return table.readPage(table.keyOrder(CatHtmlTable::KeyCategoryHTML), &ofCategory, nullptr, true,
                          piecesRead);
}

ErrorCode saveHtmlPiece(Request request, CatHtmlRecord& piece)
{
    CatHtmlTable& table = DataStore::current().catHtml;
    const ErrorCode opened = table.open();
    if (opened != NoError)
        return opened;
    if (request == InsertRecord)
        return table.insert(piece);
    // A category deleted or renamed by another process meanwhile takes its pieces along.
    if (!table.validate(piece))
        return FieldContentsError;
    return table.change(piece);
}

bool fitsHtmlPiece(const QString& html)
{
    // Counts whole characters, not UTF-16 units: an emoji held as two units counts as one of the
    // 1000.
    return clipped(html).toUcs4().size() <= htmlPieceWidth;
}

ErrorCode setHtmlPiece(CatHtmlTable& table, const QString& category, const QString& type,
                       const QString& html)
{
    // Tested before the lookup, so HTML that is too long leaves the stored piece as it was.
    if (!fitsHtmlPiece(html))
        return FieldContentsError;
    CatHtmlRecord piece = pieceKey(category, type);
    if (const std::optional<CatHtmlRecord> stored =
            table.find(CatHtmlTable::KeyCategoryHTML, piece)) {
        // Starting from the stored record keeps its id and other fields; only the HTML is
        // replaced.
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

#pragma once

#include <QList>
#include <QString>

#include "data/tables.h"

// The pieces of HTML kept per category (CatHTML) as the page export places them.
namespace corvalle {

namespace html_piece {
inline constexpr char replaceTitle[] = "Replace Title";
inline constexpr char beforeCategory[] = "Before Category";
inline constexpr char beforeCategoryTitle[] = "Before Category Title";
inline constexpr char afterCategoryTitle[] = "After Category Title";
inline constexpr char afterCategory[] = "After Category";
} // namespace html_piece

// The categories whose pieces go at the top and the bottom of the page.
inline constexpr char beforeAllCategory[] = "_Before All";
inline constexpr char afterAllCategory[] = "_After All";

// One category's five pieces, blank where it has none.
struct CategoryPieces {
    QString replaceTitle;
    QString beforeCategory;
    QString beforeCategoryTitle;
    QString afterCategoryTitle;
    QString afterCategory;
};

class CategoryPieceReader {
public:
    explicit CategoryPieceReader(CatHtmlTable& table);

    CategoryPieces of(const QString& category);
    // The category's non-blank pieces in key order (by type text), with their types.
    QList<CatHtmlRecord> inKeyOrder(const QString& category);

private:
    QString piece(const QString& category, const char* type);

    CatHtmlTable& table_;
};

} // namespace corvalle

#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "data/tables.h"

// The pieces of HTML a category carries into the HTML export: at most one of each type.
namespace corvalle {

// The five types, as HTM:TypeOfHTML stores them.
const QStringList& htmlPieceTypes();

// The stored type that `typed` names in any letter case; empty when it names none.
QString htmlPieceType(const QString& typed);

// Whether `html` fits a piece whole (a cut piece would break the exported page).
bool fitsHtmlPiece(const QString& html);
inline constexpr int htmlPieceWidth = 1000;

// The pieces of `category`, by type in key order.
std::vector<CatHtmlRecord> htmlPiecesOf(CatHtmlTable& table, const QString& category);

// Gives `category` the piece of `type` with `html`, replacing the HTML of the one it has.
// Silent; FieldContentsError when the HTML does not fit.
ErrorCode setHtmlPiece(CatHtmlTable& table, const QString& category, const QString& type,
                       const QString& html);

// Removes the piece of `type`; RecordNotFoundError when the category has none.
ErrorCode deleteHtmlPiece(CatHtmlTable& table, const QString& category, const QString& type);

} // namespace corvalle

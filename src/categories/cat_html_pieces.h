#pragma once

#include <array>
#include <vector>

#include <QString>

#include "data/error_codes.h"
#include "data/records.h"
#include "data/request.h"
#include "data/tables.h"

// The pieces of HTML a category carries for the HTML export: one of each of five types, each
// placed at its own spot around the category.
namespace corvalle {

struct HtmlType {
    const char* value;      // HTM:TypeOfHTML
    const char* buttonText; // the form's option for it
};

// The five types in the form's order.
const std::array<HtmlType, 5>& htmlTypes();

// "Before Category": the type a new piece starts with.
QString defaultHtmlType();

// The type `text` names, written as the program writes it, the letter case and trailing blanks
// ignored; empty when it names none of the five.
QString htmlTypeNamed(const QString& text);

// A new piece of `category`, of the default type.
CatHtmlRecord newHtmlPiece(const QString& category);

// The pieces of `category` in `table` (the current store's by default), by type as the
// table's key orders them.
std::vector<CatHtmlRecord> htmlPiecesOf(const QString& category, CatHtmlTable* table = nullptr);

// Whether `html` fits a piece whole (a cut piece would break the exported page).
inline constexpr int htmlPieceWidth = 1000;
bool fitsHtmlPiece(const QString& html);

// Gives `category` the piece of `type` with `html`, replacing the HTML of the one it has.
// Silent; FieldContentsError when the HTML does not fit.
ErrorCode setHtmlPiece(CatHtmlTable& table, const QString& category, const QString& type,
                       const QString& html);

// Removes the piece of `type`; RecordNotFoundError when the category has none.
ErrorCode deleteHtmlPiece(CatHtmlTable& table, const QString& category, const QString& type);

// Writes `piece` from its form: added for an insert, else changed. A second piece of a type
// in the same category is refused with the duplicate-key message.
ErrorCode saveHtmlPiece(Request request, CatHtmlRecord& piece);

} // namespace corvalle

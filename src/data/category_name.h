#pragma once

#include <QString>

// The rules every category name keeps, whichever way it comes in: names that look alike are
// one name.
namespace corvalle {

// `name` as it is stored and looked up: without leading and trailing blanks.
QString trimmedCategoryName(const QString& name);

// Whether `name` holds a control character (tab, line break, escape and the like), which
// no name may: it cannot be seen, typed again or written to a file line.
bool holdsControlCharacter(const QString& name);

// The refusal of such a name.
QString controlCharacterRefusal();

// A name taken from outside (a bookmark folder, a heading): control characters become blanks
// and the ends are trimmed.
QString tidyCategoryName(const QString& name);

} // namespace corvalle

#pragma once

#include <QString>

// Proposes a keyword for a location from its description.
namespace corvalle {

// The longest word of `description` that is not a common word, capitalised, at most 20
// characters; empty when the description holds no word.
QString guessKeyword(const QString& description);

} // namespace corvalle

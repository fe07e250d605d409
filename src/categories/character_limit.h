#pragma once

class QLineEdit;

// A line edit's own length limit counts UTF-16 units, so a name of emoji would get half its
// room. This one counts characters (code points), as the fields do.
namespace corvalle {

void limitToCharacters(QLineEdit* entry, int characters);

} // namespace corvalle

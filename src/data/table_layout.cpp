/*
 * Finds the position of a field or a key by its label, ignoring case, and gives the first match,
 * or -1 when none has it.
 */
#include "data/table_layout.h"

namespace corvalle {

int TableLayout::fieldIndex(const QString& fieldLabel) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].label.compare(fieldLabel, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int TableLayout::keyIndex(const QString& keyLabel) const
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].label.compare(keyLabel, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace corvalle

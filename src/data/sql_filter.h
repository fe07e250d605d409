#pragma once

#include <QList>
#include <QString>

#include "data/table_manager.h"

// A filter on a table's records as SQL: a condition over the table's columns (named by their
// column names, e.g. "Description") whose values are all bound parameters, never spliced into
// the text. Empty: every record.
namespace corvalle {

struct SqlFilter {
    QString condition;        // e.g. "(\"Rating\" >= ? AND cv_contains(\"Description\", ?))"
    QList<FieldValue> params; // bound in order to the "?" of `condition`

    bool isEmpty() const { return condition.trimmed().isEmpty(); }
};

// Both filters, joined with AND.
inline SqlFilter bothFilters(const SqlFilter& a, const SqlFilter& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {QLatin1Char('(') + a.condition + QStringLiteral(") AND (") + b.condition +
                QLatin1Char(')'),
            a.params + b.params};
}

} // namespace corvalle

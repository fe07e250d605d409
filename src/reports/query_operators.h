#pragma once

#include <QList>
#include <QString>

#include "reports/query_filter.h"

// The operators the query builder offers for a field: the name the user picks and the
// operator of the expression language it stands for (as filterForValue takes it).
namespace corvalle {

struct QueryOperator {
    QString displayName; // "Is Greater Than or Equal To"
    QString op;          // ">="

    bool takesValue() const { return !op.startsWith(QLatin1String("is ")); }
};

QList<QueryOperator> queryOperatorsFor(const QueryField& field);

} // namespace corvalle

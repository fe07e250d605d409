/*
 * Builds the list of comparisons a query can use on one field, chosen from how the field is
 * entered and what kind of data it holds.
 */
#include "reports/query_operators.h"

namespace corvalle {

QList<QueryOperator> queryOperatorsFor(const QueryField& field)
{
    const QueryOperator equal{QStringLiteral("Is Equal To"), QStringLiteral("=")};
    const QueryOperator notEqual{QStringLiteral("Is NOT Equal To"), QStringLiteral("<>")};
    // Entry style is tested before kind, so a text field entered as a choice gets just these two
    // operators, without the blank tests.
    if (field.entryStyle == QueryFlag || field.entryStyle == QueryChoice)
        return {equal, notEqual};

    QList<QueryOperator> list{
        equal,
        notEqual,
        {QStringLiteral("Is Greater Than"), QStringLiteral(">")},
        {QStringLiteral("Is Less Than"), QStringLiteral("<")},
        {QStringLiteral("Is Greater Than or Equal To"), QStringLiteral(">=")},
        {QStringLiteral("Is Less Than or Equal To"), QStringLiteral("<=")},
    };
    if (field.kind == QueryText)
        list << QueryOperator{QStringLiteral("Begins With"), QStringLiteral("begins")}
             << QueryOperator{QStringLiteral("Contains"), QStringLiteral("contains")}
             << QueryOperator{QStringLiteral("Does NOT Begin With"), QStringLiteral("not begins")}
             << QueryOperator{QStringLiteral("Does NOT Contain"), QStringLiteral("not contains")}
             << QueryOperator{QStringLiteral("Ends With"), QStringLiteral("ends")};
    // Both operators start with "is ", which takesValue() relies on to tell that no value follows.
    // A text field ends up with 13 operators, other kinds with 8.
    list << QueryOperator{QStringLiteral("Is Blank"), QStringLiteral("is blank")}
         << QueryOperator{QStringLiteral("Is NOT Blank"), QStringLiteral("is not blank")};
    return list;
}

} // namespace corvalle

/*
 * Turns a comma-separated order expression into a list of table field indexes with flags. Terms
 * keep their written sequence, and the first bad one discards the whole order.
 */
#include "reports/report_order.h"

#include <QRegularExpression>

#include "data/tables.h"

namespace corvalle {

ReadOrder compileLocationOrder(const QString& expression, QString* error)
{
    const TableLayout& layout = locationsLayout();
    if (expression.trimmed().isEmpty())
        return {{layout.fieldIndex(QStringLiteral("URL:Location")), false}};
    static const QRegularExpression termPattern(
        QStringLiteral("^\\s*(-?)\\s*(?:UPPER\\s*\\(\\s*([^()\\s]+)\\s*\\)|([^()\\s]+))\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    ReadOrder order;
    for (const QString& term : expression.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = termPattern.match(term);
        // The name sits in group 2 inside UPPER() and in group 3 without it; the other group is
        // empty, so joining them gives the name either way.
        const QString name = m.hasMatch() ? m.captured(2) + m.captured(3) : QString();
        int field = layout.fieldIndex(name);
        // A bare name gets a second try: "Rating" is looked up again as "URL:Rating", while a name
        // with a colon is not.
        if (field < 0 && !name.contains(QLatin1Char(':')))
            field = layout.fieldIndex(QStringLiteral("URL:") + name);
        if (field < 0) {
            if (error)
                *error =
                    m.hasMatch()
                        ? QStringLiteral("Unknown field \"%1\" in the order").arg(name)
                        : QStringLiteral("\"%1\" is not a field of the order").arg(term.trimmed());
            return {};
        }
        // Only UPPER() compares without regard to case.
        order.push_back({field, !m.captured(1).isEmpty(), false, m.captured(2).isEmpty()});
    }
    return order;
}

} // namespace corvalle

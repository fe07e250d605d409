#include "locations/list_export.h"

#include <algorithm>

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include "data/write_target.h"
#include "locations/location_list_model.h"

namespace corvalle {
namespace {

// One field of a comma-delimited line.
QString csvField(const QString& text)
{
    // Quotes are added only where needed, and a quote inside is doubled: the text a "b", c becomes
    // "a ""b"", c".
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

bool exportListCsv(const LocationListModel& model, const std::vector<int>& columns,
                   const QString& fileName, QString* error)
{
    TargetFile target(fileName);
    if (!target.open()) {
        if (error)
            *error = target.errorText();
        return false;
    }
    QFile& file = target.file();
    QTextStream out(&file);
    QStringList line;
    for (int column : columns) {
        const QString heading = model.headerData(column, Qt::Horizontal).toString();
        line << csvField(heading.isEmpty() ? QStringLiteral("Validated") : heading);
    }
    out << line.join(QLatin1Char(',')) << '\n';
    for (int row = 0; row < model.rowCount(); ++row) {
        line.clear();
        for (int column : columns) {
            const QModelIndex index = model.index(row, column);
            line << csvField((column == LocationListModel::ValidatedColumn
                                  ? index.data(Qt::ToolTipRole)
                                  : index.data())
                                 .toString());
        }
        out << line.join(QLatin1Char(',')) << '\n';
    }
    out.flush();
    if (file.error() != QFileDevice::NoError || !target.commit()) {
        if (error)
            *error = file.error() != QFileDevice::NoError ? file.errorString() : target.errorText();
        return false;
    }
    return true;
}

} // namespace corvalle

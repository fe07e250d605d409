#pragma once

#include <QJsonObject>
#include <QString>

#include "data/records.h"

// How the command line writes a location: a tab-separated line of the stored fields in
// their order, or a JSON object.
namespace corvalle {

struct OutputOptions {
    bool showPasswords = false;
};

// A tab, a line end or a backslash inside a value is written as \t, \n (\r), \\.
QString escapeTsv(const QString& value);
QString locationTsv(const LocationRecord& r, const OutputOptions& options);
QJsonObject locationJson(const LocationRecord& r, const OutputOptions& options);

} // namespace corvalle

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

// The names of the columns of locationTsv(), as the query language names the fields.
QString locationTsvHeader();
// The fields written with terminalText() (cli_output.h).
QString locationTsv(const LocationRecord& r, const OutputOptions& options);
QJsonObject locationJson(const LocationRecord& r, const OutputOptions& options);

} // namespace corvalle

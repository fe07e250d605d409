#pragma once

#include <vector>

#include <QString>

// A location list written out as comma-delimited text.
namespace corvalle {

class LocationListModel;

// Writes every row of `model`, in its order and with its filters, to `fileName`: a line of
// headings, then one line a row, of `columns` (model columns, in that order) as the list
// shows them (the validation column as its word). Text holding a comma, a quote or a line
// break is quoted. False, with `error` saying why, when the file cannot be written.
bool exportListCsv(const LocationListModel& model, const std::vector<int>& columns,
                   const QString& fileName, QString* error = nullptr);

} // namespace corvalle

#pragma once

#include <QStringView>

// Where an address picked out of running text ends as a reader sees it end: sentence marks
// after it and a bracket or quote that closes around it are not part of it.
namespace corvalle {

// The length of `address` without its trailing ". , ; : ! ?" and without a trailing closing
// bracket or quote that the address does not open itself; never less than `minimum` (the
// marker the address was found by).
qsizetype addressEnd(QStringView address, qsizetype minimum);

} // namespace corvalle

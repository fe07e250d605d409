#pragma once

#include <QStringList>

#include "import/scan_find.h"

// Finds written as one line each, "address | description | site information | heading", so
// that a table of cases can state them as text.
inline QString findLine(const corvalle::ScanFind& find)
{
    return QStringList{find.address, find.description, find.siteInfo, find.heading}.join(
        QLatin1StringView(" | "));
}

// A handler that adds each find's line to `lines`.
inline corvalle::FindHandler collectInto(QStringList& lines)
{
    return [&lines](const corvalle::ScanFind& find) { lines << findLine(find); };
}

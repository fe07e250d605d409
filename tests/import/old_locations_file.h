#pragma once

#include <QDir>
#include <QTest>

#include "data/store.h"

// A previous version's database as the program finds it: a URL_L.TPS made through the
// Import table, holding `records` in this order.
inline QString writeOldLocations(corvalle::DataStore& store, const QString& folder,
                                 std::vector<corvalle::ImportRecord> records)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("URL_L.TPS"));
    store.import.setFileName(path);
    if (store.import.openQuietly() != corvalle::NoError)
        qFatal("cannot make %s", qPrintable(path));
    for (corvalle::ImportRecord& r : records)
        if (store.import.add(r) != corvalle::NoError)
            qFatal("cannot add %s", qPrintable(r.location.str()));
    store.import.close();
    return path;
}

inline corvalle::ImportRecord oldLocation(const QString& address, const QString& category)
{
    corvalle::ImportRecord r;
    r.location = address;
    r.description = QStringLiteral("About ") + address;
    r.category = category;
    return r;
}

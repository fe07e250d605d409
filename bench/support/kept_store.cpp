#include "support/kept_store.h"

#include <cstdio>

#include <QDir>
#include <QElapsedTimer>

#include "support/sample_data.h"

namespace corvalle {
namespace {

QString keptDataRoot()
{
    const QString set = qEnvironmentVariable("CORVALLE_BENCH_DATA");
    return set.isEmpty() ? QStringLiteral(CORVALLE_BENCH_DATA_DIR) : set;
}

// Builds the collection in `building`; false when a write failed.
bool buildMillion(const QString& building)
{
    DataStore store(building);
    if (!store.openAll())
        return false;
    store.categories.stream();
    QStringList names = categoryNames();
    names << QString::fromLatin1(largeCategory);
    for (const QString& name : names) {
        CategoryRecord c;
        c.category = name;
        store.categories.add(c);
    }
    store.categories.flush();
    std::vector<LocationRecord> records = generateLocations(millionSize);
    for (size_t i = 0; i < records.size(); i += 5)
        records[i].category = QString::fromLatin1(largeCategory);
    const bool ok = addAll(store.locations, records);
    store.closeAll();
    return ok;
}

} // namespace

QString keptMillionFolder()
{
    const QDir root(keptDataRoot());
    const QString folder = root.filePath(QStringLiteral("million"));
    if (QDir(folder).exists())
        return folder;
    // Built aside and renamed when complete, so that a run stopped midway leaves no half store.
    const QString building = root.filePath(QStringLiteral("million.building"));
    QDir(building).removeRecursively();
    if (!root.mkpath(building))
        return {};
    std::fprintf(stderr, "Generating %d locations into %s (once)...\n", millionSize,
                 qPrintable(folder));
    QElapsedTimer timer;
    timer.start();
    if (!buildMillion(building) || !QDir().rename(building, folder)) {
        QDir(building).removeRecursively();
        return {};
    }
    std::fprintf(stderr, "Generated in %.1f s\n", double(timer.elapsed()) / 1000.0);
    return folder;
}

} // namespace corvalle

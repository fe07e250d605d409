#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "support/sample_data.h"

// write_sample_store FOLDER COUNT: a data folder holding COUNT generated locations (in
// batches of the sample size, so that the generator's memory stays small) and the sample
// categories.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool isNumber = false;
    const int count = arguments.size() == 3 ? arguments[2].toInt(&isNumber) : 0;
    if (!isNumber || count <= 0) {
        std::fprintf(stderr, "usage: write_sample_store FOLDER COUNT\n");
        return 2;
    }
    using namespace corvalle;
    DataStore store(arguments[1]);
    if (!QDir().mkpath(arguments[1]) || !store.openAll()) {
        std::fprintf(stderr, "cannot make a store in %s\n", qPrintable(arguments[1]));
        return 1;
    }
    store.categories.stream();
    for (const QString& name : categoryNames()) {
        CategoryRecord c;
        c.category = name;
        store.categories.add(c);
    }
    store.categories.flush();
    for (int batch = 0, written = 0; written < count; ++batch) {
        std::vector<LocationRecord> records =
            generateLocations(std::min(sampleSize, count - written));
        // Each batch repeats the generator's addresses: a batch number keeps them apart.
        for (LocationRecord& r : records)
            r.location = r.location.clippedText() + QStringLiteral("/%1").arg(batch);
        if (!addAll(store.locations, records)) {
            std::fprintf(stderr, "cannot store the locations\n");
            return 1;
        }
        written += int(records.size());
    }
    return 0;
}

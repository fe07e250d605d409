#include <QFileInfo>

#include "data/store.h"
#include "harness_input.h"

// A previous version's URL_L.TPS, opened as the old import opens it and read to its end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = corvalle::fuzz::inputFile(QStringLiteral("old/URL_L.TPS"), data, size);
    static corvalle::DataStore store(QFileInfo(file).absolutePath());
    corvalle::ImportTable& old = store.import;
    old.setFileName(file);
    if (old.openExisting() == corvalle::NoError) {
        auto cursor = old.read(corvalle::storedOrder);
        for (corvalle::ImportRecord record; cursor.next(record);) {
        }
    }
    old.close();
    return 0;
}

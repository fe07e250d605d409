#pragma once

#include <memory>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>

#include "data/store.h"

// Generated collections for the benchmarks: reproducible, realistic locations (varied
// addresses, descriptions, 50 categories, ratings and keywords) in stores of their own.
namespace corvalle {

inline constexpr int sampleSize = 100'000;

const QStringList& categoryNames();

// `count` locations with unique addresses, in an order unrelated to any key.
std::vector<LocationRecord> generateLocations(int count);
// The same, made once per process for each count.
const std::vector<LocationRecord>& sampleLocations(int count);

// A data store in its own temporary folder, its tables open and the categories in place.
struct TemporaryStore {
    QTemporaryDir folder;
    std::unique_ptr<DataStore> store;

    TemporaryStore();
};

// Adds every record in one batch; false when one failed.
bool addAll(LocationsTable& table, std::vector<LocationRecord>& records);

} // namespace corvalle

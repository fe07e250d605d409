#pragma once

#include <QString>

// Collections too large to build for every run: generated once into a folder under the build
// folder (or CORVALLE_BENCH_DATA) and kept there for the next runs.
namespace corvalle {

inline constexpr int millionSize = 1'000'000;
// The category that holds one location in five of the kept million.
inline constexpr const char* largeCategory = "Imported";

// The data folder of `millionSize` generated locations, one in five of them in
// `largeCategory` and the rest spread over categoryNames(); built on the first call ever.
// Empty when it could not be built.
QString keptMillionFolder();

// The label of a benchmark run on 100,000 locations (0) or on the kept million (1).
inline const char* sizeLabel(qint64 million)
{
    return million ? "1,000,000" : "100,000";
}

} // namespace corvalle

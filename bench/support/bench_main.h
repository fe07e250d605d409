#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A config folder of the benchmark's own while it lives, so that the user's settings (and the
// owner password in CORVAL.INI) stay out.
class OwnConfigFolder {
public:
    OwnConfigFolder() { qputenv("CORVALLE_CONFIG_DIR", folder_.path().toLocal8Bit()); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
};

// Runs the benchmarks the command line selects.
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The main() of a benchmark over the data store.
inline int runStoreBenchmarks(int argc, char** argv)
{
    const OwnConfigFolder config;
    return runBenchmarks(argc, argv);
}

#pragma once

#include <QApplication>

#include "support/bench_main.h"

// The main() of a benchmark that opens windows: offscreen unless a platform is named, with a
// config folder of its own.
inline int runWindowBenchmarks(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const OwnConfigFolder config;
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

#pragma once

#include <QString>
#include <QStringList>

// Runs the command line tool in-process, on the current data and config folders.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

CliRun cli(const QStringList& arguments);

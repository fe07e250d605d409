#include <cstdio>

#include <QString>

#include "bookmark_file.h"

// Writes the benchmarks' browser bookmark export of COUNT sample locations to FILE, for the
// scripts that time other programs importing the same file.
int main(int argc, char** argv)
{
    bool counted = false;
    const int count = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&counted) : 0;
    if (!counted || count <= 0) {
        std::fprintf(stderr, "Usage: write_bookmark_file FILE COUNT\n");
        return 2;
    }
    return corvalle::writeBookmarkFile(QString::fromLocal8Bit(argv[1]), count) ? 0 : 1;
}

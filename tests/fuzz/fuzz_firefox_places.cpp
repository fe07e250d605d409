/*
 * Writes the input out as a file and hands the reader its folder; the bookmarks and any problem
 * text are ignored.
 */
#include <QDir>
#include <QFileInfo>

#include "harness_input.h"
#include "import/browser_profile.h"

// A Firefox profile whose places.sqlite is the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file =
        corvalle::fuzz::inputFile(QStringLiteral("firefox/places.sqlite"), data, size);
    QString problem;
    corvalle::readFirefoxBookmarks(QFileInfo(file).absolutePath(), &problem);
    return 0;
}

#include <QFileInfo>

#include "harness_input.h"
#include "import/browser_profile.h"

// A Chromium profile whose Bookmarks file is the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file =
        corvalle::fuzz::inputFile(QStringLiteral("chromium/Bookmarks"), data, size);
    QString problem;
    corvalle::readChromiumBookmarks(QFileInfo(file).absolutePath(), &problem);
    return 0;
}

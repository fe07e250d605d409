#include "favorites/internet_shortcut.h"
#include "harness_input.h"

// A file of the Favorites tree, as an Internet shortcut and as a desktop link.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const QString& name : {QStringLiteral("Site.url"), QStringLiteral("Site.desktop")})
        corvalle::readShortcutFile(corvalle::fuzz::inputFile(name, data, size));
    return 0;
}

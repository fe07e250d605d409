#include "data/ini_file.h"
#include "harness_input.h"

// An INI file read, then written: a value set reads back as set, and the other sections'
// entries stay as they were.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    corvalle::IniFile ini(corvalle::fuzz::inputFile(QStringLiteral("CORVAL.INI"), data, size));
    const QString section = QStringLiteral("Import");
    const auto others = ini.entries(QStringLiteral("Export"));
    ini.value(section, QStringLiteral("Name"));
    ini.intValue(section, QStringLiteral("Type"));
    if (ini.setValue(section, QStringLiteral("Name"), QStringLiteral("a=b;c")) &&
        (ini.value(section, QStringLiteral("Name")) != QLatin1String("a=b;c") ||
         ini.entries(QStringLiteral("Export")) != others))
        __builtin_trap();
    return 0;
}

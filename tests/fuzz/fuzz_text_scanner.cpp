#include "harness_input.h"
#include "import/scan_text_line.h"

// Any text file, line by line, through the text scanner.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const QString& line : corvalle::fuzz::lines(data, size))
        corvalle::scanTextLine(line, [](const corvalle::ScanFind&) {});
    return 0;
}

#include "harness_input.h"
#include "import/comma_delimited_scanner.h"

// A comma-delimited file, line by line, and its end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    corvalle::CommaDelimitedScanner scanner;
    const corvalle::FindHandler found = [](const corvalle::ScanFind&) {};
    for (const QString& line : corvalle::fuzz::lines(data, size))
        scanner.scanLine(line, found);
    scanner.finish(found);
    return 0;
}

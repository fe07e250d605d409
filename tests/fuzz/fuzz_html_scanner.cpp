#include "harness_input.h"
#include "import/scan_html_line.h"

// A page or bookmark file, line by line, through the HTML scanner.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    corvalle::HtmlLineScanner scanner;
    const corvalle::ScanHandlers handlers{[](const corvalle::ScanFind&) {}, [](const QString&) {}};
    for (const QString& line : corvalle::fuzz::lines(data, size))
        scanner.scanHtmlLine(line, handlers);
    return 0;
}

/*
 * Runs the clipboard scanner over arbitrary input as one text, discarding its finds.
 */
#include "harness_input.h"
#include "import/scan_clipboard_text.h"

// A whole clipboard text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    corvalle::scanClipboardText(corvalle::fuzz::text(data, size), [](const corvalle::ScanFind&) {});
    return 0;
}

#pragma once

class QPrinter;

namespace corvalle {

// The printer of the whole run: File > Print Setup sets it up, the reports print on it.
QPrinter& sharedPrinter();

// Whether File > Print Setup has chosen the paper; until then a report prints on the paper
// of its own layout.
bool paperChosenInPrintSetup();
void notePaperChosenInPrintSetup();

} // namespace corvalle

#pragma once

class QPrinter;

namespace corvalle {

// The printer of the whole run: File > Print Setup sets it up, the reports print on it.
QPrinter& sharedPrinter();

} // namespace corvalle

#pragma once

// The export window the frame starts.
namespace corvalle {

void registerExportWindows();

} // namespace corvalle

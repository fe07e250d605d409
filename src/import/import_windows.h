#pragma once

// The import windows the frame starts.
namespace corvalle {

void registerImportWindows();

} // namespace corvalle

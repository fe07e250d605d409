#pragma once

namespace corvalle {

// Registers Tools > Synchronize with the frame's command table.
void registerSyncWindows();

} // namespace corvalle

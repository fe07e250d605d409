#pragma once

// The Options window registers with the frame's command table.
namespace corvalle {

void registerOptionsWindows();

} // namespace corvalle

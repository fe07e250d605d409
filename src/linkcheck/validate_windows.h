#pragma once

// Registers the link validation windows with the frame's command table.
namespace corvalle {

void registerLinkCheckWindows();

} // namespace corvalle

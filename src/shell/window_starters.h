#pragma once

// Every subsystem's windows register with the frame's command table here, once at start.
namespace corvalle {

void registerWindowStarters();

} // namespace corvalle

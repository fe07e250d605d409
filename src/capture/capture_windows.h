#pragma once

// The browser capture's windows the frame starts.
namespace corvalle {

void registerCaptureWindows();

} // namespace corvalle

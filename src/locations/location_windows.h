#pragma once

// The location windows the frame starts.
namespace corvalle {

void registerLocationWindows();

} // namespace corvalle

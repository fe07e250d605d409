#pragma once

// The category windows the frame starts.
namespace corvalle {

void registerCategoryWindows();

} // namespace corvalle

#pragma once

// Registers the Favorites windows with the frame's command table.
namespace corvalle {

void registerFavoritesWindows();

} // namespace corvalle

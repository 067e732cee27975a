// The folder of map files kept outside the game-data folder: "maps" in the bundle folder
// when there is one, else "maps" in the user folder. It need not exist.
// No plug-in.
#pragma once

#include <filesystem>

std::filesystem::path maps_dir();

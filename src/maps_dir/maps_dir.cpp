// Folder of world folders and walk maps that come with the install or the user.
#include "maps_dir/maps_dir.hpp"

#include "vorn/files.hpp"

std::filesystem::path maps_dir() {
    if (auto b = vorn::data_bundle()) return *b / "maps";
    return vorn::user_dir() / "maps";
}

// The game menu's plug-in: the options record, read once from the options file.
#pragma once

#include "engine/app/fwd.hpp"

namespace menu {

// Inserts the options record, read once from the options file.
struct MenuPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace menu

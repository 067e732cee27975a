// paste::PastePlugin: the clipboard resource when none is there yet and paste::paste in
// PreUpdate, after the engine's input read.
#pragma once

#include "engine/app/fwd.hpp"

namespace paste {

struct PastePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace paste

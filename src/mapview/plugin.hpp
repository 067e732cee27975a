// mapview::MapViewPlugin: the world map window. Its build step (mapview/plugin.cpp) inserts the
// view, picture and web-list resources, registers Tab and Escape in PreUpdate and the window's
// chain in Update while playing, and empties the web lists on leaving play.
#pragma once

#include "engine/app/fwd.hpp"

namespace mapview {

struct MapViewPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace mapview

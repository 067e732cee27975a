// Small helpers of the skills' interface systems: showing a node, writing only what differs,
// and loading an interface picture. Not for other modules.
#pragma once

#include <optional>
#include <string_view>

#include "assets/loader.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "vorn/files.hpp"

namespace skills::nodes {

inline void show(engine::ecs::Mut<engine::ui::Node>& node, bool on) {
    const auto want = on ? engine::ui::Display::Flex : engine::ui::Display::None;
    if (node.read().display != want) node->display = want;
}

template <class T>
void set(engine::ecs::Mut<T>& m, const T& want) {
    if (!(m.read() == want)) *m = want;
}

// An interface picture, three times its file's size; none when it cannot be read.
inline std::optional<assets::Tex> picture(assets::Loader& loader, std::string_view file) {
    return loader.load(vorn::data_dir() / "Interface" / std::string(file), false);
}

}  // namespace skills::nodes

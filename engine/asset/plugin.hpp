// The asset plug-in: registers asset types (an Assets<T> resource, AssetEvent<T> messages
// written in PostUpdate's AssetEvents set) and the replaceable default font.
#pragma once

#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/asset/assets.hpp"

namespace engine::asset {

// A font file's bytes; the UI layer parses it. Handle<Font>{} is the default font, which the
// asset plug-in loads from the system and an app may replace with insert().
struct Font {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Writes the store's queued changes as messages, emptying its queue but keeping the room.
template <class T>
void write_asset_events(ecs::ResMut<Assets<T>> assets, ecs::MessageWriter<AssetEvent<T>> out) {
    assets.bypass_change_detection().drain_events([&](const AssetEvent<T>& e) { out.write(e); });
}

// Adds Assets<T> and its messages once; later calls do nothing.
template <class T>
void register_asset(app::App& app) {
    if (app.world().has_resource<Assets<T>>()) return;
    app.init_resource<Assets<T>>();
    app.add_message<AssetEvent<T>>();
    app.add_systems(app::PostUpdate, ecs::systems(&write_asset_events<T>).in_set(app::sets::AssetEvents));
}

struct AssetPlugin {
    void build(app::App& app) const;
};

}  // namespace engine::asset

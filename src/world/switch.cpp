// Map switching: the frame's orders (Orders), switch_map with its arrival fade and its
// refusal of maps the client cannot draw, the war notices (war_news) and the relight in place when a war changes a map's light.
#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/seasons/seasons.hpp"
#include "world/ground.hpp"
#include "world/load.hpp"
#include "world/systems.hpp"
#include "worlds/worlds.hpp"

namespace world {

namespace {

// The colour of the chat line about a map this client cannot draw.
constexpr engine::render::Color REFUSED = engine::render::Color::linear(1.0f, 120 / 255.0f, 80 / 255.0f, 1.0f);

}  // namespace

// [SECTION] Orders

void Orders::note(const net::Event& event) {
    // The last event of the frame that carries a server state wins, while `entered` stays set once
    // any such event was an entry into the world.
    if (auto c = carried(event)) {
        server = c;
        entered = entered || std::holds_alternative<net::Event::EnteredWorld>(event);
    }
}

std::optional<Orders::Target> Orders::target() const {
    // The server's word goes before a ShowMap of the same frame. A teleport switches without the
    // arrival fade; a ShowMap always has it.
    if (server) return Target{server->map, !server->teleport};
    if (show) return Target{*show, true};
    return std::nullopt;
}

bool drawable(std::uint16_t m, bool has_record, std::span<const std::string> content) {
    if (!has_record) return false;
    // Any other map needs only its record; this one also needs "all" or "duel_arena" among the
    // content switched on.
    if (m != worlds::MAP_COLOSSEUM) return true;
    return std::ranges::any_of(content, [](const std::string& w) { return w == "all" || w == "duel_arena"; });
}

// [SECTION] Switching

void drop_map(Commands& commands, assets::Loader& loader, const Query<Entity, With<MapPart>>& parts,
              const Query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d, With<Ground>>& ground) {
    // The ground's meshes and materials belong to it alone; without this every switch would
    // leave the old ground's vertices in the stores.
    for (auto [mesh, material] : ground) {
        (void)loader.meshes.remove(mesh.mesh);
        (void)loader.materials.remove(material.material);
    }
    // The entities are copied out first because the removal is queued and runs later, when the
    // query can no longer be used.
    std::vector<Entity> gone;
    for (Entity e : parts) gone.push_back(e);
    // Descendants go with their parents; a part whose parent went first is skipped quietly.
    commands.queue([gone = std::move(gone)](engine::ecs::World& w) {
        for (Entity e : gone)
            if (w.alive(e)) w.despawn(e);
    });
}

void switch_map(Commands commands, MessageReader<online::NetEvent> events, MessageReader<ShowMap> shows,
                assets::Loader loader, ResMut<Map> map, MapParts drop, MessageWriter<MapSwitched> switched, Refusals told,
                Lighting lighting, Local<bool> stopped) {
    auto& [undrawn, chat, server] = told;
    auto& [war, normals] = lighting;
    Orders orders;
    // With several ShowMap messages in one frame only the last one counts.
    for (const ShowMap& s : shows.read()) orders.show = s.map;
    for (const online::NetEvent& e : events.read()) orders.note(e.event);
    const auto target = orders.target();
    // Both readers were emptied above, so orders that come after a failed load are used up and
    // ignored.
    if (!target || *stopped) return;
    const Map& now = map.read();

    // Nothing is loaded or faded for the map already shown. A fresh entry still sends MapSwitched,
    // so its readers learn that the old ids are no longer valid.
    if (target->map == now.number) {
        undrawn->shown = false;
        if (orders.entered) {
            engine::log::info("world: entered {} again, the old world's ids forgotten", now.info.name);
            switched.write(MapSwitched{});
        }
        return;
    }

    const auto info = worlds::by_map(target->map);
    if (!drawable(target->map, info.has_value(), seasons::switched_on())) {
        engine::log::warn("world: no client data for map {} (or out of season); staying on {}", target->map,
                          now.info.name);
        // The chat line appears once per refused map: a repeated order for the same map is only
        // logged, while another refused map gets its own line.
        if (!(undrawn.read().shown && undrawn.read().map == target->map))
            chat->push(i18n::fill(i18n::tr("world.you_are_in_name_which"),
                                  {{"name", worlds::server_map_name(target->map)}}),
                       REFUSED);
        *undrawn = Undrawn{true, target->map};
        return;
    }

    // Clearing the mark lets a later refusal of the same map show its line again.
    undrawn->shown = false;
    engine::log::info("world: loading {}", info->name);
    // The new map is loaded before the old one is dropped, so a failure leaves the old one whole.
    auto loaded = load_world(commands, loader, *normals, now.root, *info, light_map_for(target->map, war.get()));
    if (!loaded) {
        // The old map stays under the stop screen until the client ends.
        *stopped = true;
        stop_client(commands, server ? &server->get() : nullptr, loaded.error().message,
                    i18n::fill(i18n::tr("world.name_can_t_be_loaded"),
                               {i18n::Arg{"name", info->name}, i18n::Arg{"folder", loaded.error().folder.string()}}));
        return;
    }
    // The queries still hold only the old map's parts, because what was spawned through commands
    // this frame is not in the world yet.
    drop_map(commands, loader, drop.parts, drop.ground);
    commands.insert_resource(std::move(*loaded));
    switched.write(MapSwitched{});
    if (target->fade) spawn_arrival(commands);
}

// [SECTION] Wars

void war_news(MessageReader<online::NetEvent> events, ResMut<WarLight> war) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        // Byte 4 is read below, so a frame needs at least five bytes; shorter ones and other first
        // bytes are skipped.
        if (!raw || raw->frame.size() <= 4 || raw->frame[0] != 0xC1) continue;
        const auto& f = raw->frame;
        WarLight next = war.read();
        // Any value but 0 means the siege is on, whereas the occupation keeps the byte as it came.
        if (f[2] == 0xB2 && f[3] == 0x17) next.siege = f[4] != 0;
        else if (f[2] == 0xBD && f[3] == 0x00) next.voveved = f[4];
        else continue;
        // A repeated notice leaves the resource untouched, so it is neither marked as changed nor
        // logged again.
        if (next == war.read()) continue;
        *war = next;
        engine::log::info("world: Voveved occupation {}, castle siege {}", next.voveved, next.siege ? "on" : "off");
    }
}

void relight_war(Commands commands, assets::Loader loader, Res<Map> map, Res<WarLight> war,
                 ResMut<NormalSum> normals, Query<Entity, With<MapPart>> parts,
                 Query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d, With<Ground>> ground,
                 MessageReader<MapSwitched> switched) {
    // switch_map has already picked the light for the current war state, so there is nothing to do
    // on such a frame. The messages are cleared, or the next frame would see them again.
    if (!switched.empty()) {
        switched.clear();
        return;
    }
    const Map& now = map.get();
    const std::string_view wanted = light_map_for(now.number, war.get());
    // The usual way out: the map already has the light that the war state asks for.
    if (wanted == now.light_map) return;

    const auto folder = world_folder(now.info);
    // Works on a copy of the terrain in which only the light is replaced, so heights and tile
    // flags carry over without reading the map again.
    vorn::Terrain terrain = now.terrain;
    auto plane = light_map(folder, wanted);
    // A missing war light falls back to the map's usual one, and if that is missing too, every
    // cell is fully lit.
    if (!plane) plane = light_map(folder, LIGHT);
    terrain.light = plane ? std::move(*plane) : std::vector<glm::vec3>(vorn::CELLS, glm::vec3(1.0f));
    (void)shade_light(terrain.light, normals->sum);
    engine::log::info("world: {} reloaded in place for {}, its heights and tile flags kept", now.info.name, wanted);
    // The old parts go before the new ones are built under the same root; the root itself is
    // passed on to the new map.
    drop_map(commands, loader, parts, ground);
    commands.insert_resource(build_world(commands, loader, now.root, now.info, wanted, std::move(terrain)));
}

void reset_war_light(ResMut<WarLight> war) {
    // Writes only when something is set, so a reset without a war does not mark the resource as
    // changed.
    if (war.read() != WarLight{}) *war = WarLight{};
}

}  // namespace world

// The effect clock and the plug-in of what the effect engine offers so far.
#include "effects/effects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"

namespace effects {

using namespace engine::ecs;

namespace {

constexpr float TICK = 0.04f;
constexpr std::uint32_t MOST = 5;

void clock(ResMut<Clock> c, Res<engine::time::Time<>> time) { advance(*c, time->delta_secs()); }

}  // namespace

void advance(Clock& c, float delta) {
    c.carried += delta;
    const float n = std::floor(c.carried / TICK);
    // A negative or NaN sum gives no tick.
    const std::uint32_t ticks = n >= 1.0f ? std::uint32_t(std::min(n, float(MOST))) : 0;
    c.ticks = ticks;
    c.carried = std::min(c.carried - float(ticks) * TICK, TICK);
    if (!(c.carried >= 0.0f)) c.carried = 0.0f;
    c.total += ticks;
}

bool Buffs::has(std::uint16_t id, std::uint8_t buff) const {
    auto it = by_id.find(id);
    return it != by_id.end() && std::find(it->second.begin(), it->second.end(), buff) != it->second.end();
}

void EffectsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Clock>();
    app.init_resource<Buffs>();
    app.init_resource<Inbound>();
    app.add_message<Bomb>();
    app.add_message<PersonaSpirits>();
    app.add_systems(Update, systems(clock));
}

}  // namespace effects

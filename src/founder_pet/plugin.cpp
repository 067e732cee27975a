/*
 * Registers the message through which fly asks for drops, runs fly in each Update while playing,
 * and runs clear on leaving that state.
 */
#include "founder_pet/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "founder_pet/systems.hpp"
#include "vocab/login/screen.hpp"

namespace founder_pet {

void FounderPetPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_message<hud::PickupAsked>();
    app.add_systems(Update, systems(fly).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), clear);
}

}  // namespace founder_pet

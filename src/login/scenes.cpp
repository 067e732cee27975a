// Registration of the login and select scenes' systems in the login plug-in: the ship scene in
// Login, the stage, figures, glow and plates in Select, the face preview outside Login, the
// camera places on both screens.
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "login/scene_systems.hpp"
#include "vocab/showcase/showcase.hpp"

namespace login {

void add_scenes(engine::app::App& app) {
    using namespace engine::app;
    using engine::ecs::chain;
    using engine::ecs::Condition;
    using engine::ecs::systems;
    const auto quiet = [] { return !Condition(showcase::on); };
    app.add_systems(Startup, face_camera);
    app.add_systems(Update, systems(orbit).run_if(!in_state(Screen::Playing) && quiet()));
    app.add_systems(Update, chain(select_scene, aurora, place_plates).run_if(in_state(Screen::Select)));
    app.add_systems(Update, systems(face_preview).run_if(!in_state(Screen::Login)));
    app.add_systems(Update, systems(ship_scene).run_if(in_state(Screen::Login) && quiet()));
    app.add_systems(OnExit(Screen::Login), leave_login);
    app.add_systems(OnEnter(Screen::Select), enter_select);
    app.add_systems(OnExit(Screen::Select), leave_select);
}

}  // namespace login

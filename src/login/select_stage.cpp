// The select stage: the scene's root 40000 units below the map with the forest clearing built
// on it when the select screen opens, and the removal of stage, figures and plates on leaving.
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "login/scene_systems.hpp"
#include "select_forest/select_forest.hpp"
#include "vocab/world/map.hpp"

namespace login {

using namespace engine::ecs;
using engine::render::Transform;
using engine::render::Visibility;

void enter_select(Commands commands, Res<world::Map> map, assets::Loader loader) {
    const Entity stage = commands
                             .spawn(Transform::from_xyz(0, 0, -40000), Visibility::Inherited, Stage{},
                                    ChildOf{map->root})
                             .id();
    engine::log::debug("login: select stage, camera {} ahead {} up, slots {} apart", 1619, 466, 140);
    const select_forest::Counts n = select_forest::spawn(commands, loader, stage);
    engine::log::debug("select_forest: clearing, {} trunks, {} rays, {} ferns, {} branches, {} bushes", n.trunks, n.rays,
                      n.ferns, n.branches, n.bushes);
}

void leave_select(Commands commands, Query<Entity, Or<With<Stage>, With<Plate>, With<SelectChar>>> scene) {
    for (Entity e : scene) commands.entity(e).despawn();
}

}  // namespace login

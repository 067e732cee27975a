// effects::bomb and effects::bombs.
#include "effects/engine/bombs.hpp"

#include <cmath>

namespace effects {

using namespace engine::ecs;

void flash_at(Scene& scene, glm::vec3 at, glm::vec3 colour, bool sounded) {
    if (sounded) scene.boom(at);
    Particle flash;
    flash.texture = "Effect/Explotion01.OZJ";
    flash.pos = at;
    flash.sheet = std::pair{4u, 4u};
    flash.sheet_start = 20;
    flash.sheet_ticks = 2;
    flash.life = 20;
    flash.size = 1.0f;
    flash.colour = colour;
    (void)scene.push(flash);
}

// Takes five draws of the shared roll for each spark, 100 in all, so adding, dropping or
// reordering a draw here shifts whatever is drawn afterwards.
void bomb(Scene& scene, Roll& roll, glm::vec3 point) {
    const glm::vec3 at = point + glm::vec3(0, 0, 80);
    flash_at(scene, at, glm::vec3(0.7f));
    for (int i = 0; i < 20; ++i) {
        // Draws in their order: heading, speed, life, rise, size.
        const float a = 360.0f * roll.draw() * 0.017453292f;
        // A flat unit heading: 0 degrees gives (0, -1, 0) and 90 gives (1, 0, 0). Its z is 0, so
        // `vel` carries no upward part and the climb is left to `rise`.
        const glm::vec3 d{std::sin(a), -std::cos(a), 0.0f};
        Particle spark;
        spark.texture = "Effect/Spark02.OZJ";
        spark.pos = at;
        // A draw of 0.5 gives a speed of 8.85; the life below is cut to a whole number, 31.5 to
        // 31.
        spark.vel = d * (5.7f * roll.draw() + 6);
        spark.life = std::int32_t(15 * roll.draw() + 24);
        spark.rise = 15 * roll.draw() + 6;
        spark.rise_accel = -2;
        spark.size = 0.6f * roll.draw() + 0.8f;
        spark.fade_out = 16;
        spark.bounce = true;
        (void)scene.push(spark);
    }
}

void bombs(ResMut<Scene> scene, MessageReader<Bomb> bombs, ResMut<Roll> roll) {
    if (bombs.empty()) return;
    for (const Bomb& b : bombs.read()) bomb(*scene, *roll, b.at);
}

}  // namespace effects

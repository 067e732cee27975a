// The local hero's share of the login flow so far: the hero's marker and the orbit camera,
// which the login screens hide and turn, and which entering the world puts back.
#pragma once

namespace player {

// Component marking the local hero.
struct Player {};

// Component of the main 3D camera that orbits the hero.
struct OrbitCam {
    float yaw = -0.78539819f;  // radians, about the vertical axis; -pi/4 in the world
    float distance = 1300;     // world units from the hero
};

}  // namespace player

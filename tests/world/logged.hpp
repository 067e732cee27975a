// The log lines of world that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::world {

// A map without the server's walk map.
inline constexpr support::Logged ATT_MISSING{"world: {} missing (run server/fetch-maps.sh); walls may not match the server"};
// The chrome pass laid over the animated meshes.
inline constexpr support::Logged CHROME_PASS{"world: chrome pass over {} animated meshes"};
// A return to the same map that forgets the old world's object ids.
inline constexpr support::Logged DODIDUZE_AGAIN{"world: entered Dodiduze again, the old world's ids forgotten"};
// A dynamic light's episode, one line when it goes.
inline constexpr support::Logged DYNAMIC_LIGHT{"world: dynamic light on up to {} objects, up to +{:.2f}"};
// The flame spots placed; no line without any.
inline constexpr support::Logged FLAME_SPOTS{"world: {} flame spots"};
// The fog turned on, said once, not as the camera moves.
inline constexpr support::Logged FOG_ON{"world: fog on ({} to {} off the eye)"};
// The grass follows the ground's frame light, said as the lit set changes.
inline constexpr support::Logged FRAME_LIGHT{"world: grass takes the ground's frame light ({} lit vertices)"};
// How the frame lights are summed, said once.
inline constexpr support::Logged FRAME_LIGHTS{"world: frame lights light models at their full sum, the ground eased past {}"};
// The sea's glaze, by vertex.
inline constexpr support::Logged GLAZED{"world: Dizizi's sea, {} glazed vertices"};
// Revavo's water overlay drawn twice, so the caustic frames cross-fade.
inline constexpr support::Logged TWIN_OVERLAY{"world: caustics crossfade on a twin overlay (enhanced; vanilla steps 25 frames a second)"};
// How high the light passes float over the ground, said once a map.
inline constexpr support::Logged PASSES_FLOAT{"world: light passes float {} over the ground (jitter {}"};
// The seats and lean spots of the map.
inline constexpr support::Logged SEATS{"world: {} seats and lean spots"};
// The glow sprites placed on the map's objects.
inline constexpr support::Logged GLOW_SPRITES{"world: {} glow sprites on the map's objects"};
// The grass grown, blades and blocks.
inline constexpr support::Logged GRASS{"world: {} grass blades in {} blocks"};
// The objects with moving looks, by kind.
inline constexpr support::Logged MOVING_LOOKS{"world: {} moving looks (blend lights, texture slides), kinds {}"};
// The normals summed over the maps loaded, and how many corners are dark.
inline constexpr support::Logged NORMALS{"world: terrain normals summed over the maps loaded, {} vertices below 0.8 light"};
// A map the client cannot draw.
inline constexpr support::Logged NO_CLIENT_DATA{"world: no client data for map {} (or out of season); staying on {}"};
// A map folder without its light map.
inline constexpr support::Logged NO_LIGHT_MAP{"world: no TerrainLight1 in"};
// A map folder without terrain files.
inline constexpr support::Logged NO_TERRAIN{"no terrain files in {}"};
// The map's objects as built: how many, and how many models and textures they share.
inline constexpr support::Logged OBJECTS{"world: {} objects ({} animated, {} relit), {} distinct models, {} textures"};
// An object off the map, skipped.
inline constexpr support::Logged OFF_MAP{"world: an object of kind {} lies off the map in {}; such objects skipped"};
// The corners a map raises to the walls' height.
inline constexpr support::Logged RAISED{"world: {} corners raised to 1200 on {}"};
// A map relit in place, once per change of its light map.
inline constexpr support::Logged RELOADED{"world: {} reloaded in place for {}, its heights and tile flags kept"};
// The water's ripples, by vertex.
inline constexpr support::Logged RIPPLES{"world: water ripples over {} vertices"};
// The sea's alpha rule.
inline constexpr support::Logged SEA_ALPHA{"world: the sea's water1 alpha-tested at 0.25 and sorted after everything"};
// The animated objects as built: the sets they share and the meshes posed.
inline constexpr support::Logged SHARED_SETS{"world: {} shared animated sets, {} posed meshes, shaded in {} turns and scales, each posed only near us"};
// The war state the map's light follows, said as it changes.
inline constexpr support::Logged SIEGE{"world: Voveved occupation {}, castle siege {}"};
// The sled dog's action, logged only as it changes.
inline constexpr support::Logged SLED_DOG{"world: sled dog plays action"};
// An object of a kind the tables do not know, skipped.
inline constexpr support::Logged UNKNOWN_KIND{"world: unknown object kind {} in {}; skipped"};
// The Vazeri clouds' look as the option changes.
inline constexpr support::Logged VAZERI_CLOUDS{"world: Vazeri clouds {}"};
// A wave started, where and how strong.
inline constexpr support::Logged WAVE{"world: a wave of {} at point [{}, {}] (range {})"};
// The clouds' look, said once.
inline constexpr support::Logged ZERUZ_CLOUDS{"world: Zeruz Ozedar clouds fade in and out over {} steps"};
// A map switch begins, by the map's name.
inline constexpr support::Logged LOADING{"world: loading {}"};
// The loading screen put up, and lifted after its time.
inline constexpr support::Logged LOADING_SCREEN_UP{"world: loading screen up"};
// The loading screen put up, and lifted after its time.
inline constexpr support::Logged LOADING_SCREEN_LIFTED{"world: loading screen lifted after {:.2f}s"};

}  // namespace logged::world

// The marker resource an app inserts when it turns touches into mouse input of its own (a touch
// control scheme): the UI's pointer then follows the mouse alone, not the fingers. Touches are
// still tracked in engine::input::Touches for every other reader.
#pragma once

namespace engine::input {

struct TouchesAsMouse {};

}  // namespace engine::input

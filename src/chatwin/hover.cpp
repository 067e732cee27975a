// The hover tips of the desktop chat window and the pressed faces of the phone buttons.
#include "chatwin/hover.hpp"

namespace chatwin {

using engine::ui::Interaction;

// Turns the pointer state of the window's hits into visible tips on the desktop and lit faces on
// the phone. tips and faces walk their nodes, ask tip_shown or face_lit about each node's act, and
// write only a value that differs. Equal acts are the sole link between a hit and the node it
// serves.
bool tip_shown(const Act& act, const HitStates& hits, bool phone) {
    if (phone) return false;
    for (auto [state, hit] : hits)
        if ((state == Interaction::Pressed || state == Interaction::Hovered) && hit.act == act) return true;
    return false;
}

bool face_lit(const Act& act, const HitStates& hits, bool finger_down) {
    for (auto [state, hit] : hits)
        if (hit.act == act && (state == Interaction::Pressed || (finger_down && state == Interaction::Hovered)))
            return true;
    return false;
}

void tips(HitStates hits, Tips tips, std::optional<engine::ecs::Res<hud::Display>> display) {
    const bool phone = display && (*display)->touch_build;
    for (auto [tip, vis] : tips) {
        const auto want = tip_shown(tip.act, hits, phone) ? engine::render::Visibility::Inherited
                                                          : engine::render::Visibility::Hidden;
        vis.set_if_neq(want);
    }
}

void faces(HitStates hits, Faces faces, std::optional<engine::ecs::Res<engine::input::Touches>> touches) {
    // Without a Touches resource no finger counts as down, and then only a pressed hit lights its
    // face.
    const bool finger = touches && !(*touches)->iter().empty();
    for (auto [face, colour] : faces) {
        const engine::render::Color want = face_lit(face.act, hits, finger) ? face.lit : face.rest;
        if (colour.read().color != want) colour->color = want;
    }
}

}  // namespace chatwin

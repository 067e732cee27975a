// Level overrides of the item poses (the kinds whose level picks another model).
#include "items/look.hpp"

namespace items {
namespace {

using item_display::GroundPose;
using item_display::Pose;

// Chooses the display and ground poses of one item. look() and ground_look() send groups 13 and 14
// to helpers that switch on the item number and then on its level. A helper returns an empty
// optional when it has no special pose, and the caller then uses the pose item_display holds for
// the kind. The pose helpers take their argument by value and return the changed copy, so the pose
// passed in stays as it was.
Pose anchored(Pose p, float x, float y) {
    p.anchor_x = x;
    p.anchor_y = y;
    return p;
}

// Sets the scale outright and does not multiply: scaled(own, 0.0025f) gives 0.0025 whatever scale
// the pose had before.
Pose scaled(Pose p, float s) {
    p.scale = s;
    return p;
}

// Replaces offset_y and does not add to it, so an offset already in the pose is lost.
Pose shifted_y(Pose p, float y) {
    p.offset_y = y;
    return p;
}

// Levels without a case fall through to the empty result, which keeps `own`; number 20 at level 4
// is one.
std::optional<Pose> look_13(const Item& it, const Pose& own) {
    const auto l = it.level;
    switch (it.number) {
        case 11:
            if (l == 1) return anchored(own, 0.5f, 0.5f);
            break;
        case 14:
            if (l == 1) return Pose{0.55f, 0.85f, 0.002f, 0, 0, 0, -90, 0, 0, 0};
            break;
        case 19:
            // The pose is borrowed from another kind, here group 5 number 10, and only its anchor
            // and scale are replaced. Levels 1 and 2 borrow from 0/19 and 4/18 in the same way.
            if (l == 0) return scaled(anchored(item_display::display(5, 10), 0.5f, 0.5f), 0.001f);
            if (l == 1) return scaled(anchored(item_display::display(0, 19), 0.7f, 0.8f), 0.001f);
            if (l == 2) return scaled(anchored(item_display::display(4, 18), 0.7f, 0.7f), 0.0015f);
            break;
        case 20:
            if (l == 0) return Pose{0.5f, 0.65f, 0.0023f, 0, 0, 0, 270, 0, 0, 0};
            if (l >= 1 && l <= 3) return Pose{0.5f, 0.8f, 0.0028f, 0, 0, 0, 255, 160, 0, 0};
            break;
        default: break;
    }
    return std::nullopt;
}

std::optional<Pose> look_14(const Item& it, const Pose& own) {
    const auto l = it.level;
    switch (it.number) {
        case 9:
            if (l == 1) return Pose{0.5f, 0.8f, 0.0025f, 0, 0, 0, 270, 0, 0, 0};
            break;
        case 11:
            // Levels 3 and 13 share a pose, as do 8 to 12 and 14 with 15. Levels 0, 4 and 7 have
            // no case and keep the kind's own pose.
            switch (l) {
                case 1: return scaled(own, 0.0025f);
                case 2: return Pose{0.5f, 0.95f, 0.0025f, 0, 0, 0, 270, 180, 0, 0};
                case 3: case 13: return Pose{0.5f, 0.5f, 0.0039f, 0, 0, 0, 270, 90, 0, 0};
                case 5: return scaled(own, 0.0015f);
                case 6: return scaled(own, 0.0019f);
                case 8: case 9: case 10: case 11: case 12: return scaled(own, 0.001f);
                case 14: case 15: return Pose{0.5f, 0.8f, 0.0025f, 0, 0, 0, 270, 180, 0, 0};
                default: break;
            }
            break;
        case 21:
            if (l == 1 || l == 2) return Pose{0.4f, 0.8f, 0.0015f, 0, 0, 0, -90, -20, -20, 0};
            break;
        case 23:
            if (l == 1) return Pose{0.5f, 0.95f, 0.0012f, 0, 0, 0, 250, 140, 0, 0};
            break;
        case 24:
            if (l == 1) return anchored(own, 0.5f, 0.8f);
            break;
        case 32:
            if (l == 1) return shifted_y(own, 0.08f);
            break;
        case 33: case 34:
            if (l == 1) return shifted_y(own, 0.06f);
            break;
        default: break;
    }
    return std::nullopt;
}

std::optional<GroundPose> ground_13(const Item& it) {
    const auto l = it.level;
    if (it.number == 14 && l == 1) return GroundPose{0.5f, 0, 0, 45, 0};
    if (it.number == 19) {
        if (l == 1) return item_display::ground(0, 19);
        if (l == 2) return item_display::ground(4, 18);
        // Reached for each level other than 1 and 2, so number 19 never falls back to its own
        // ground pose.
        return GroundPose{std::nullopt, 0, 270, -45, 0};
    }
    return std::nullopt;
}

std::optional<GroundPose> ground_14(const Item& it) {
    const auto l = it.level;
    switch (it.number) {
        case 9:
            if (l == 1) return GroundPose{std::nullopt, 0, 0, 45, 0};
            break;
        case 11:
            // The level groups differ from those in look_14: 1, 2, 14 and 15 share one ground pose
            // here, while 3 and 13 have none and use the kind's.
            if (l == 1 || l == 2 || l == 14 || l == 15) return GroundPose{std::nullopt, 90, 0, -45, 0};
            if (l == 5 || l == 6) return GroundPose{std::nullopt, 270, 0, 45, 0};
            if (l >= 8 && l <= 12) return GroundPose{0.2f, 0, 0, -45, 0};
            break;
        case 21:
            if (l == 1 || l == 2) return GroundPose{0.4f, 115, 75, 8, 0};
            break;
        case 23:
            if (l == 1) return GroundPose{0.38f, 160, -183, 198, 0};
            break;
        case 24:
            if (l == 1) return GroundPose{0.54f, 160, -183, 198, 0};
            break;
        default: break;
    }
    return std::nullopt;
}

}  // namespace

item_display::Pose look(const Item& it) {
    // Fetched before the group tests because the helpers adjust this pose as well as replace it.
    const Pose own = item_display::display(it.group, it.number);
    std::optional<Pose> p;
    if (it.group == 13) p = look_13(it, own);
    if (it.group == 14) p = look_14(it, own);
    return p.value_or(own);
}

item_display::GroundPose ground_look(const Item& it) {
    std::optional<GroundPose> p;
    if (it.group == 13) p = ground_13(it);
    if (it.group == 14) p = ground_14(it);
    // An item in any other group leaves `p` empty and gets the kind's pose.
    return p.value_or(item_display::ground(it.group, it.number));
}

}  // namespace items

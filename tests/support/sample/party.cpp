// The sample's party pictures: the member blocks' frame pieces (bronze lines round a see-
// through middle), the life bars, the leader's flag, the X button and the party list's card,
// and its own wording of the party's numbered texts (the game's text file is not ours).
#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

constexpr Rgb BRONZE{150, 120, 70};
constexpr Rgb DARK{30, 26, 22};

void put(Sink& out, std::string_view name, const tf::Pic& p) {
    const bool jpeg = name.ends_with(".OZJ");
    out.put(fmt::format("Data/Interface/{}", name), jpeg ? tf::ozj(p) : tf::ozt(p));
}

// A see-through picture with bronze lines `thick` wide along the named sides.
tf::Pic lines(std::uint32_t w, std::uint32_t h, bool top, bool bottom, bool left, bool right, std::uint32_t thick = 2) {
    tf::Pic p = filled(w, h, BRONZE, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            if ((top && y < thick) || (bottom && y + thick >= h) || (left && x < thick) || (right && x + thick >= w))
                p.at(x, y)[3] = 255;
    return p;
}

// A piece of the item-table frame that the windows lay with insets (4, 3, 9, 8) round the
// rectangle they frame: its two-pixel line runs just outside that rectangle, so the frame
// hugs the box it is laid round (a label box of the character window) and stays clear of the
// cells of a grid.
tf::Pic inset_lines(std::uint32_t w, std::uint32_t h, bool top, bool bottom, bool left, bool right) {
    constexpr std::uint32_t LEFT = 2, TOP = 1, RIGHT = 9, BOTTOM = 8;  // first line pixel of each side
    const bool corner = w == 14 && h == 14;
    tf::Pic p = filled(w, h, BRONZE, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            // Inside a corner the lines run only from where they meet.
            const bool along_x = !corner || (left ? x >= LEFT : x <= RIGHT + 1);
            const bool along_y = !corner || (top ? y >= TOP : y <= BOTTOM + 1);
            const bool on = (top && along_x && (y == TOP || y == TOP + 1)) ||
                            (bottom && along_x && (y == BOTTOM || y == BOTTOM + 1)) ||
                            (left && along_y && (x == LEFT || x == LEFT + 1)) ||
                            (right && along_y && (x == RIGHT || x == RIGHT + 1));
            if (on) p.at(x, y)[3] = 255;
        }
    return p;
}

// A bar of colour `c` shaded from light at the top to dark at the bottom.
tf::Pic bar(std::uint32_t w, std::uint32_t h, Rgb c) {
    tf::Pic p = filled(w, h, c);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const float k = 1.25f - 0.5f * float(y) / float(std::max<std::uint32_t>(h - 1, 1));
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(std::min(255.0f, float(c.r) * k));
            px[1] = std::uint8_t(std::min(255.0f, float(c.g) * k));
            px[2] = std::uint8_t(std::min(255.0f, float(c.b) * k));
        }
    return p;
}

tf::Pic cross(std::uint32_t size) {
    tf::Pic p = panel(size, size, {110, 30, 20});
    for (std::uint32_t i = 2; i + 2 < size; ++i)
        for (std::uint32_t x : {i, size - 1 - i}) {
            std::uint8_t* px = p.at(x, i);
            px[0] = 240, px[1] = 210, px[2] = 120;
        }
    return p;
}

tf::Pic flag() {
    tf::Pic p = filled(10, 12, {240, 170, 40}, 0);
    for (std::uint32_t y = 0; y < 12; ++y) p.at(1, y)[3] = 255;  // the pole
    for (std::uint32_t y = 1; y < 7; ++y)
        for (std::uint32_t x = 2; x < 9; ++x) p.at(x, y)[3] = 255;
    return p;
}

}  // namespace

void party_pictures(Sink& out) {
    put(out, "newui_item_table01(L).OZT", inset_lines(14, 14, true, false, true, false));
    put(out, "newui_item_table01(R).OZT", inset_lines(14, 14, true, false, false, true));
    put(out, "newui_item_table02(L).OZT", inset_lines(14, 14, false, true, true, false));
    put(out, "newui_item_table02(R).OZT", inset_lines(14, 14, false, true, false, true));
    put(out, "newui_item_table03(Up).OZT", inset_lines(8, 14, true, false, false, false));
    put(out, "newui_item_table03(Dw).OZT", inset_lines(8, 14, false, true, false, false));
    put(out, "newui_item_table03(L).OZT", inset_lines(14, 8, false, false, true, false));
    put(out, "newui_item_table03(R).OZT", inset_lines(14, 8, false, false, false, true));
    put(out, "newui_Party_Lifebar01.OZJ", panel(151, 8, DARK));
    put(out, "newui_Party_Lifebar02.OZJ", bar(147, 4, {220, 40, 30}));
    put(out, "newui_Party_flag.OZT", flag());
    put(out, "newui_Party_X.OZT", cross(11));
    put(out, "newui_Party_Back.OZT", lines(77, 23, true, true, true, true, 1));
    put(out, "newui_Party_HpBar.OZJ", bar(69, 3, {230, 50, 30}));
}

std::vector<test_texts::Record> party_texts() {
    return {{190, "Party"},
            {191, "You are not in a party."},
            {192, "Invite a player from"},
            {193, "the command window."},
            {194, "Members share the"},
            {195, "experience they earn"},
            {196, "and, if the leader says"},
            {197, "so, the zen they find."},
            {497, "No such player."},
            {498, "The invitation was declined."},
            {499, "The party is full."},
            {500, "That player is in a party."},
            {501, "The player is too far away."},
            {502, "You are no longer in a party."},
            {2374, "of"}};
}

}  // namespace sample::internal

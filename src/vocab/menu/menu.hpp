// The player's options record (menu::Menu) with its pure parts: the tablet layout choice,
// the chat and window layout choices, frame-rate cap, 3D resolution, keep-awake, the four
// volumes, the chat-layout questions over a given screen, the options file's numbered fields,
// and the maps refused for what the hero wears.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "items/item.hpp"
#include "vocab/pad_layout/pad.hpp"

namespace menu {

// Resource: the player's options. No options window writes it yet.
struct Menu {
    pad_layout::Pad pad;               // tablet layout choice ("padphone" / "paddesktop" in the file); Tablet
    std::optional<bool> split_chat;    // tablets: the chat in a split column; none: undecided
    std::optional<bool> upright_chat;  // phones: the upright chat view; none: undecided
    std::optional<bool> big_windows;   // two-panel game windows; none: undecided
    std::uint8_t fps = 60;             // frame-rate cap in frames per second; 0 = no cap ("Max")
    std::uint8_t scale = 100;          // 3D resolution in percent of the screen's pixels; 100 = full
    bool awake = true;                 // "Keep computer awake"
    bool enhanced_effects = true;      // "Enhanced effects"; false = the vanilla look
    std::uint8_t master = 100;         // master volume in percent, 0..100
    std::uint8_t effects = 0;          // sound-effects volume in percent; start value: the sound default
    std::uint8_t music = 0;            // music volume in percent; start value: the sound default
    std::uint8_t area = 0;             // area-sound (ambient) volume in percent; start value: the sound default
    bool game_open = false;            // the game menu is open (the chat line drops keys meanwhile)
    bool options_open = false;         // the options window is shown
    bool move_open = false;            // the move list is shown
    bool bar_menu = false;             // the menu of the main bar's menu button is shown (also key U)
    std::uint8_t leave = 255;          // an exit, server or character change counting down; 255: none
    bool wheel_zoom = true;            // "menu.wheel_zoom": the mouse wheel moves the camera
    bool show_player_names = true;     // "menu.show_player_names": players' name tags without hovering
    bool auto_attack = true;           // "menu.automatic_attack": a clicked target is attacked until it falls

    // Phone mode (`touch`) with a short side of 600 or more: split_chat, true while undecided.
    bool tablet_chat(float short_side, bool touch) const;
    // Phone mode with a short side below 600: split_chat is not true and upright_chat not false;
    // otherwise tablet_chat.
    bool chat_view(float short_side, bool touch) const;
    // Applies a chat layout code (0 panel, 1 split, 2 undecided, 3 upright, others: no upright).
    void set_chat_layout(std::optional<std::uint8_t> code);

    // The volume part of menu::load() over the file's text, with the environment switches given.
    void read_volumes(std::string_view text, bool sound, bool scripted);
    friend bool operator==(const Menu&, const Menu&) = default;
};

// Why what the hero wears keeps it out of a map, as a global text number: map 7 refuses the
// Horn of Zizore and of Vuzeroze (261); map 10 refuses a hero that cannot fly, a listed ring
// or the Horn of Zizore (263). None for every other map.
std::optional<std::uint32_t> map_refusal(std::uint16_t map, const std::map<std::uint8_t, items::Item>& items);
// Every white-space separated word of the options text that reads as a whole number 0..255
// (a leading "+" allowed), in file order: the numbered positions of the file.
std::vector<std::uint8_t> audio_fields(std::string_view text);

}  // namespace menu

// The player's options record (menu::Menu) with its pure parts: the saved options (the tablet,
// chat and window layouts, frame-rate cap, 3D resolution, switches and the four volumes), the
// game menu's runtime state, the options file's reading and writing, the chat-layout
// questions over a given screen, the menu's texts, and the maps refused for what the hero
// wears. The Move list is vocab/menu/warps.hpp, the menu's hit tests vocab/menu/cover.hpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "items/item.hpp"
#include "vocab/pad_layout/pad.hpp"

namespace menu {

// The Move list's entry in ui::Panes while it is shown: Esc closes it in the registry's order.
inline constexpr std::string_view MOVE_PANE = "move";
// Menu::leave while no exit, server or character change counts down.
inline constexpr std::uint8_t NO_LEAVE = 255;

// Resource: the player's options and the game menu's state. Built once by menu::load before
// any system runs; the options window writes it and menu::save keeps "options.txt" in step.
struct Menu {
    pad_layout::Pad pad;               // tablet layout choice ("padphone" / "paddesktop" in the file); Tablet
    // [SECTION] Saved options besides those below
    std::uint8_t tab = 0;              // selected tab of the options window, 0-based
    bool whisper_sound = false;        // "menu.whisper_sound": "Sound/iWhisper.wav" on a whisper
    bool tap_inspects = false;         // phones: a tap selects and the pads act; else a tap clicks
    bool drink_mana = true;            // the hunting helper's automatic mana potion ("nomana" when off)
    bool stats = true;                 // send anonymous usage stats ("nostats" when off)
    // [SECTION] Runtime state of the game menu, never saved
    std::size_t warp_scroll = 0;       // first Move-list row shown
    float leave_at = 0;                // engine seconds at which the pending leave was chosen
    std::uint8_t leave_count = 0;      // seconds left that the countdown last showed
    bool big_rows = false;             // the Move list shows 11 large rows instead of 26
    bool report = false;               // "Report a problem" waits for the report window
    bool news = false;                 // "News" waits for the news window
    std::optional<bool> wiki_shared;   // the character is shared with the web wiki; none: not known yet
    std::optional<std::string> wiki_tag;  // the share tag wiki pages carry while shared
    bool wiki_asking = false;          // a wiki-sharing question is under way
    // [SECTION] Facts of the start, never changed
    bool had_file = false;             // "options.txt" was read at start
    bool no_save = false;              // "options.txt" is never written in this run (scripted runs)
    // [SECTION] The rest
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
    std::uint8_t leave = NO_LEAVE;     // an exit, server or character change counting down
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

// What reading the options file takes from outside the file (menu::load fills it from the
// environment and the build).
struct OptionSwitches {
    std::optional<std::uint8_t> chat_layout;  // a layout code that wins over the file's (VORN_CHAT_LAYOUT)
    bool sound = false;                       // VORN_SOUND
    bool scripted = false;                    // a scripted run (VORN_USER or VORN_OFFSCREEN)
    bool vanilla = false;                     // VORN_VANILLA: no enhanced effects
    bool touch = false;                       // a touch build (phone mode)
    bool wheel_zoom = false;                  // VORN_WHEEL_ZOOM: wheel zoom on even when the file says off
    bool tap_inspects = false;                // VORN_TAP_INSPECTS: tap inspects unless a v4 file says on
    bool no_drink_mana = false;               // VORN_NO_DRINK_MANA
    std::optional<bool> stats{};              // VORN_STATS: false only for "0", true for anything else
    std::optional<std::uint8_t> fps{};        // VORN_FPS_CAP when it reads as 0..255
    std::optional<std::uint8_t> scale{};      // VORN_SCALE when it reads as 0..255
};
// The record the options file's text gives with those switches (the start-up reader without
// the file itself: had_file stays false). Never fails: unreadable words are skipped, large
// numbers capped.
Menu read_options(std::string_view text, const OptionSwitches& switches);

// The saved part of the record, as the options file holds it.
struct Saved {
    std::array<std::uint8_t, 13> numbers{};    // auto attack, effects, music, whisper, enhanced, wheel zoom,
                                               // tap inspects, names, master, area, awake, fps, scale
    std::optional<std::uint8_t> layout;        // the chat layout code, when any layout is known
    std::optional<bool> big_windows;
    bool drink_mana = true;
    std::uint8_t tab = 0;                      // as written: 0 in phone mode, else at most 2
    bool stats = true;
    pad_layout::Pad pad;
    friend bool operator==(const Saved&, const Saved&) = default;
};
Saved saved_of(const Menu& menu, bool touch);
// The options file's one line, newline included ("v4 1 0 0 0 1 1 0 1 100 0 1 60 100\n" for
// a desktop start without a file).
std::string options_line(const Saved& saved);
// What is odd in an options file's text, for one warning: the first word that is neither a
// number 0..255, the version token nor a known word, a number above its cap, or bytes that
// are not printable ASCII; none for a clean file. The values still fall back as read_options says.
std::optional<std::string> options_oddity(std::string_view text);
// Takes the two switches of a key configuration frame (C1 .. F3 30, byte 24) on a start
// without an options file; whether the frame was one.
bool key_config_frame(Menu& menu, std::span<const std::uint8_t> frame);

// [SECTION] Texts

// The automatic mana potion: "Off", "Spells" at level 0, else "{level}0%".
std::string mana_value(bool on, std::uint8_t level);
// The countdown of a pending leave (1 server selection, 2 character selection, other: exit).
std::string count_text(std::uint8_t leave, std::uint8_t left);

// Why what the hero wears keeps it out of a map, as a global text number: map 7 refuses the
// Horn of Zizore and of Vuzeroze (261); map 10 refuses a hero that cannot fly, a listed ring
// or the Horn of Zizore (263). None for every other map.
std::optional<std::uint32_t> map_refusal(std::uint16_t map, const std::map<std::uint8_t, items::Item>& items);
// The white-space separated words of the options text, in order.
std::vector<std::string_view> option_words(std::string_view text);
// Every white-space separated word of the options text that reads as a whole number 0..255
// (a leading "+" allowed), in file order: the numbered positions of the file.
std::vector<std::uint8_t> audio_fields(std::string_view text);

}  // namespace menu

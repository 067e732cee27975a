// The game menu: the options record (vocab/menu/menu.hpp) read from "options.txt" in the
// user folder and kept there, its chat-layout questions over the window, and the components
// of the menu's overlays (the game menu, the leave countdown, the options windows, the bar's
// menu and the Move list). The plug-in is menu/plugin.hpp; the systems are menu/systems.hpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "engine/window/fwd.hpp"
#include "vocab/menu/menu.hpp"

namespace hud {
struct Display;
}

namespace menu {

// [SECTION] Options

// "options.txt" in the user folder.
std::filesystem::path file();
// The record from the options file and the environment (menu::read_options). A missing file
// gives the start values; a file that cannot be read, or that holds what no options file
// holds, gives one warning and is kept aside as "options.txt.broken" before anything
// overwrites it (when it cannot be kept aside, this run never writes the file).
Menu load();

// Menu::tablet_chat and Menu::chat_view over the window: its short side in logical pixels
// (the upright layout counts only its game strip) and whether this is a touch build.
bool tablet_chat(const Menu& menu, const engine::window::Window& window, const hud::Display& display);
bool chat_view(const Menu& menu, const engine::window::Window& window, const hud::Display& display);

// Phone mode: VORN_PHONE is set (read once, on first use).
bool handheld();
// Desktop mode: the opposite.
inline bool fine() { return !handheld(); }

// [SECTION] Components of the overlays

// Marker on every entity of the menu's overlays.
struct MenuPart {};

// The action of a menu button (tags 0 to 45); `value` is the payload of the variants that
// carry one (a tab, preset, rate, percent, choice or a Move-list entry id).
struct Btn {
    enum Tag : std::uint8_t {
        ExitGame, SelectServer, SwitchCharacter, Options, CloseMenu, CloseOptions, Tab, Quality, FrameRate,
        Resolution, SplitChat, UprightChat, WindowLayout, PadLayout, AutoAttack, WhisperSound, EnhancedEffects,
        WheelZoom, TapInspects, PlayerNames, KeepAwake, WikiPrivacy, DeleteAccount, ManaStep, UsageStats,
        ManaLevel, Shortcuts, FrameRateStep, ResolutionStep, DownloadSounds, SoundVolume, MusicVolume,
        MasterVolume, EffectsVolume, AreaVolume, CloseMove, Warp, BarGameMenu, BarHelp, BarGuild, BarMove,
        BarMap, BarCommand, BarParty, ReportProblem, News,
    };
    static constexpr std::size_t COUNT = 46;
    Tag tag = ExitGame;
    std::uint16_t value = 0;
    bool slider() const { return tag >= SoundVolume && tag <= AreaVolume; }
    friend constexpr bool operator==(const Btn&, const Btn&) = default;
};

// A row highlighted under the pointer (bar's-menu and Move-list entries).
struct Row {};
// On the click box of a Move-list row that cannot be used: why, said in the chat on a click.
struct RefusedRow {
    std::string why;
    bool orange = false;  // a map the game data lacks, as the /move command says it
};
// On the text of a bar's-menu entry: the entry's row.
struct RowText {
    engine::ecs::Entity row;
};

// Resource: a logout back to character selection waits for the server.
struct BackWait {
    bool waiting = false;
    float since = 0;  // engine seconds when it was sent
};

// [SECTION] Rows of the options windows

// One row of the desktop options window.
struct Desk {
    struct Toggle {
        std::string label;
        Btn action;
        bool on = false;
    };
    struct Value {
        std::string label, value;
        Btn action;
    };
    struct Slider {
        std::string label;
        Btn action;
        std::uint8_t value = 0;
    };
    std::variant<Toggle, Value, Slider> row;
};

// The phone quality presets.
enum class Quality : std::uint8_t { Saver = 0, Balanced = 1, Best = 2 };

// One control of the phone options window.
struct Ctl {
    struct Toggle {
        Btn action;
        bool on = false;
    };
    struct Slider {
        Btn action;
        std::uint8_t value = 0;
    };
    struct Choice {
        std::string label;
        bool selected = false;
        Btn action;
    };
    using Choices = std::vector<Choice>;
    std::variant<Toggle, Slider, Choices> ctl;
};
// One row of the phone options window: its label and hint keys and its control.
struct PhoneRow {
    std::string_view label;
    std::string_view hint;  // empty: no hint line
    Ctl control;
};

}  // namespace menu

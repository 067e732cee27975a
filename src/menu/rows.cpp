// The rows of the options windows: the desktop layout's three tabs (menu::desk_rows) and the
// phone layout's four (menu::phone_rows), with the phone's quality presets.
#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "menu/systems.hpp"
#include "tooltip/texts.hpp"

namespace menu {

namespace {

// Makes an owned copy, so a row keeps its text however long it lives.
std::string tr(std::string_view key) { return std::string(i18n::tr(key)); }

// Toggles, steps and sliders leave the value at 0, as the tag alone names the action; phone
// choices put the picked setting in it.
Btn act(Btn::Tag tag, std::uint16_t value = 0) { return Btn{tag, value}; }

// [SECTION] Desktop

std::vector<Desk> desk_game(const Menu& m, std::uint8_t mana_at) {
    using T = Desk::Toggle;
    using V = Desk::Value;
    // The mana row sends a bare step, whereas the phone's mana choices each carry the level they
    // set.
    return {
        {T{tooltip::gt(386), act(Btn::AutoAttack), m.auto_attack}},
        {V{tr("menu.drink_mana_short"), mana_value(m.drink_mana, mana_at), act(Btn::ManaStep)}},
        {T{tr("menu.show_player_names"), act(Btn::PlayerNames), m.show_player_names}},
        {T{tr("menu.wheel_zoom"), act(Btn::WheelZoom), m.wheel_zoom}},
        {T{tr("menu.keep_computer_awake"), act(Btn::KeepAwake), m.awake}},
        {V{tr("menu.wiki_privacy_short"), tr("menu.open"), act(Btn::WikiPrivacy)}},
        {V{tr("menu.delete_account_short"), tr("menu.open"), act(Btn::DeleteAccount)}},
        {T{tr("menu.usage_stats"), act(Btn::UsageStats), m.stats}},
    };
}

std::vector<Desk> desk_display(const Menu& m) {
    // A frame rate of 0 is shown as the "menu.max" word instead of a number; a scale of 75 reads
    // "75%".
    return {
        {Desk::Toggle{tr("menu.enhanced_effects"), act(Btn::EnhancedEffects), m.enhanced_effects}},
        {Desk::Value{tr("menu.frame_rate"), m.fps == 0 ? tr("menu.max") : std::to_string(m.fps), act(Btn::FrameRateStep)}},
        {Desk::Value{tr("menu.3d_resolution"), fmt::format("{}%", m.scale), act(Btn::ResolutionStep)}},
    };
}

std::vector<Desk> desk_sound(const Menu& m) {
    using S = Desk::Slider;
    return {
        {Desk::Toggle{tr("menu.whisper_sound"), act(Btn::WhisperSound), m.whisper_sound}},
        {S{tr("menu.master"), act(Btn::MasterVolume), m.master}},
        {S{tr("menu.music"), act(Btn::MusicVolume), m.music}},
        {S{tr("menu.sound_effects"), act(Btn::EffectsVolume), m.effects}},
        {S{tr("menu.area_sound"), act(Btn::AreaVolume), m.area}},
    };
}

// [SECTION] Phone

Ctl toggle(Btn::Tag tag, bool on) { return Ctl{Ctl::Toggle{act(tag), on}}; }

// Takes the list by value and moves it on, so callers hand over a finished list with std::move or
// pass a temporary.
Ctl choices(Ctl::Choices list) { return Ctl{std::move(list)}; }

// Phone rows carry their title and hint as untranslated keys, with "" for no hint; only the choice
// labels are translated here. The desktop rows translate their titles at once.
std::vector<PhoneRow> phone_game(const Menu& m, const RowFacts& f) {
    Ctl::Choices mana;
    for (std::uint8_t level : {0, 2, 3, 5}) {
        // Level 0 stands for not drinking and is lit when drink_mana is off, whatever the helper's
        // level is. With drinking on and mana_at 3 only the 3 is lit; with a mana_at outside 2, 3
        // and 5 none is.
        const bool selected = level == 0 ? !m.drink_mana : m.drink_mana && level == f.mana_at;
        mana.push_back({mana_value(level != 0, level), selected, act(Btn::ManaLevel, level)});
    }
    return {
        {"menu.automatic_attack", "", toggle(Btn::AutoAttack, m.auto_attack)},
        {"menu.drink_mana", "menu.drink_mana_hint", choices(std::move(mana))},
        {"menu.tap_inspects", "menu.off_a_tap_buys_or", toggle(Btn::TapInspects, m.tap_inspects)},
        {"menu.show_player_names", "", toggle(Btn::PlayerNames, m.show_player_names)},
        {"menu.wiki_privacy", "menu.wiki_privacy_hint", choices({{tr("menu.open"), false, act(Btn::WikiPrivacy)}})},
        {"menu.delete_account", "menu.delete_account_hint", choices({{tr("menu.open"), false, act(Btn::DeleteAccount)}})},
        {"menu.usage_stats", "menu.usage_stats_hint", toggle(Btn::UsageStats, m.stats)},
    };
}

std::vector<PhoneRow> phone_display(const Menu& m, const RowFacts& f) {
    std::vector<PhoneRow> rows;
    // The pad choice appears only from 600 logical pixels on the window's short side, so the
    // number of rows and the place of those below vary with the window.
    if (f.window_short >= 600) {
        Ctl::Choices pads;
        constexpr std::pair<pad_layout::Pad::Choice, std::string_view> PADS[] = {
            {pad_layout::Pad::Tablet, "menu.pad_tablet"}, {pad_layout::Pad::Phone, "menu.pad_phone"},
            {pad_layout::Pad::Desktop, "menu.pad_desktop"}};
        for (auto [pad, key] : PADS) pads.push_back({tr(key), m.pad == pad, act(Btn::PadLayout, pad)});
        rows.push_back({"menu.pad_layout", "menu.pad_layout_hint", choices(std::move(pads))});
    }
    Ctl::Choices presets;
    // The preset is not stored but worked out from frame rate, scale and effects. Changing one of
    // these in the rows below can therefore unlight it; an empty result equals no preset, so none
    // is lit.
    const std::optional<Quality> now = quality_of(m, f.tablet);
    constexpr std::pair<Quality, std::string_view> PRESETS[] = {
        {Quality::Saver, "menu.saver"}, {Quality::Balanced, "menu.balanced"}, {Quality::Best, "menu.best"}};
    for (auto [q, key] : PRESETS) presets.push_back({tr(key), now == q, act(Btn::Quality, std::uint16_t(q))});
    rows.push_back({"menu.quality", "", choices(std::move(presets))});
    rows.push_back({"menu.enhanced_effects", "", toggle(Btn::EnhancedEffects, m.enhanced_effects)});
    Ctl::Choices rates;
    std::vector<std::uint8_t> fps = {30, 60};
    // Only a handheld that is not a tablet goes without 120. A stored rate that is not offered,
    // such as 0, leaves every choice unlit.
    if (f.tablet || !f.handheld) fps.push_back(120);
    for (std::uint8_t r : fps) rates.push_back({std::to_string(r), m.fps == r, act(Btn::FrameRate, r)});
    rows.push_back({"menu.frame_rate", "", choices(std::move(rates))});
    Ctl::Choices scales;
    // A std::uint8_t is formatted as a number here, so 50 gives "50%" and not a character.
    for (std::uint8_t r : {50, 75, 100}) scales.push_back({fmt::format("{}%", r), m.scale == r, act(Btn::Resolution, r)});
    rows.push_back({"menu.3d_resolution", "", choices(std::move(scales))});
    // big_windows is the layout already decided for the record, so exactly one of the two choices
    // is lit.
    rows.push_back({"menu.window_layout", "menu.big_item_windows_for_small",
                    choices({{tr("menu.original"), !f.big_windows, act(Btn::WindowLayout, 0)},
                             {tr("menu.optimized"), f.big_windows, act(Btn::WindowLayout, 1)}})});
    return rows;
}

// The size of the game area decides which pair is offered: split or panel from 600 up, upright or
// panel below. Each pair sends its own tag, so the two settings are kept apart.
std::vector<PhoneRow> phone_chat(const Menu& m, const RowFacts& f) {
    Ctl::Choices chat;
    if (f.game_short >= 600) {
        // Only an explicit false selects the panel; a choice not made yet counts as split.
        const bool split = m.split_chat != false;
        chat = {{tr("menu.panel"), !split, act(Btn::SplitChat, 0)}, {tr("menu.split"), split, act(Btn::SplitChat, 1)}};
    } else {
        // Upright is the default here, but a stored split choice of true also gives the panel.
        // With split_chat true and upright_chat unset, "menu.panel" is lit.
        const bool upright = m.split_chat != true && m.upright_chat != false;
        chat = {{tr("menu.upright"), upright, act(Btn::UprightChat, 1)},
                {tr("menu.panel"), !upright, act(Btn::UprightChat, 0)}};
    }
    return {
        {"menu.global_chat", "", choices(std::move(chat))},
        {"menu.whisper_sound", "", toggle(Btn::WhisperSound, m.whisper_sound)},
    };
}

std::vector<PhoneRow> phone_sound(const Menu& m) {
    // The volume slider shows the effects volume but sends SoundVolume. The download switch has no
    // flag of its own: it is on while effects, music or area is above 0, so volumes of 0, 0 and 40
    // show it on.
    return {
        {"menu.volume", "", Ctl{Ctl::Slider{act(Btn::SoundVolume), m.effects}}},
        {"menu.music", "", Ctl{Ctl::Slider{act(Btn::MusicVolume), m.music}}},
        {"menu.download_sounds", "menu.about_100_mb_off_deletes",
         toggle(Btn::DownloadSounds, m.effects > 0 || m.music > 0 || m.area > 0)},
    };
}

}  // namespace

std::vector<Desk> desk_rows(const Menu& m, std::uint8_t tab, std::uint8_t mana_at) {
    // A tab past the last is held at 2, so tab 7 shows the sound rows.
    switch (std::min<std::uint8_t>(tab, 2)) {
        case 0: return desk_game(m, mana_at);
        case 1: return desk_display(m);
        default: return desk_sound(m);
    }
}

// Tab 2 is the chat here but the sound on the desktop, so a tab number means different rows in the
// two layouts. Number 3 and anything higher gives the sound rows.
std::vector<PhoneRow> phone_rows(const Menu& m, std::uint8_t tab, const RowFacts& f) {
    switch (tab) {
        case 0: return phone_game(m, f);
        case 1: return phone_display(m, f);
        case 2: return phone_chat(m, f);
        default: return phone_sound(m);
    }
}

// All three settings must match. The presets differ in scale, so at most one fits and the order of
// the tests does not matter. At 60, 100% and effects on, a phone has Best but a tablet has none,
// since its Best needs 120.
std::optional<Quality> quality_of(const Menu& m, bool tablet) {
    if (m.fps == 30 && m.scale == 50 && !m.enhanced_effects) return Quality::Saver;
    if (m.fps == 60 && m.scale == 75 && !m.enhanced_effects) return Quality::Balanced;
    if (m.scale == 100 && m.enhanced_effects && m.fps == (tablet ? 120 : 60)) return Quality::Best;
    return std::nullopt;
}

}  // namespace menu

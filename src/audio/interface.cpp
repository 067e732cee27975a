// The interface, item-use and pick-up sounds: audio::ui clicks for pressed buttons and for
// windows that open or close on their own; audio::uses eats and drinks for used apples and
// potions; audio::pickups plays the pick-up sound of items and money.
#include "audio/internal.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace audio {

using namespace engine::ecs;
using engine::ui::Interaction;

namespace {

constexpr std::string_view CLICK = "Sound/iButtonClick.wav";
constexpr std::string_view PICK_UP = "Sound/pGetItem.wav";
constexpr float CLICK_WINDOW = 0.15f;  // seconds a window change counts as caused by a press

// The debug form of a set of window ids: {"a", "b"}.
std::string debug_set(const std::set<std::string_view>& ids) {
    std::string out = "{";
    for (std::string_view id : ids) {
        if (out.size() > 1) out += ", ";
        out += text::debug(id);
    }
    return out + "}";
}

// One click for the first ordinary button pressed this frame.
void click_first_press(MessageWriter<Sfx>& out, Buttons& buttons, UiState& st, float now) {
    for (const Interaction& i : buttons) {
        if (i != Interaction::Pressed) continue;
        engine::log::info("audio: button click");
        out.write(Sfx{CLICK});
        st.button_until = now + CLICK_WINDOW;
        return;
    }
}

// A close button makes the next window change silent.
void note_close_press(CloseButtons& closes, UiState& st, float now) {
    for (const Interaction& i : closes) {
        if (i != Interaction::Pressed) continue;
        st.x_until = now + CLICK_WINDOW;
        return;
    }
}

std::set<std::string_view> open_windows(WindowView& w) {
    std::set<std::string_view> out;
    if (w.panes)
        for (const ui::Part& part : w.parts)
            if ((*w.panes)->is_open(part.id)) out.insert(part.id);
    if (w.open && (*w.open)->inventory) out.insert("inventory");
    if (w.open && (*w.open)->character) out.insert("character");
    return out;
}

// A change of the open windows clicks unless a press, a server answer or the windows themselves
// caused it.
void sound_window_change(MessageWriter<Sfx>& out, WindowView& w, const UiState& st,
                         const std::set<std::string_view>& now_open, float now) {
    const bool npc_busy = w.open && ((*w.open)->npc.has_value() || (*w.open)->service != 0);
    const bool servers = w.heard && now <= (*w.heard)->window_until;
    if (servers || npc_busy) return;
    std::string set = debug_set(now_open);
    if (now < st.x_until) {
        engine::log::info("audio: windows {}, silent (the X)", set);
    } else if (now < st.button_until) {
        engine::log::info("audio: windows {}, the button's click", set);
    } else if (w.panes && (*w.panes)->close_countdown != 0) {
        engine::log::info("audio: windows {}, silent (closed by itself)", set);
    } else {
        engine::log::info("audio: windows {}", set);
        out.write(Sfx{CLICK});
    }
}

}  // namespace

void ui(MessageWriter<Sfx> out, Res<Time> time, Buttons buttons, CloseButtons closes, WindowView windows,
        Local<UiState> state) {
    const float now = time->elapsed_secs();
    click_first_press(out, buttons, *state, now);
    note_close_press(closes, *state, now);
    std::set<std::string_view> now_open = open_windows(windows);
    if (now_open == state->open) return;
    sound_window_change(out, windows, *state, now_open, now);
    state->open = std::move(now_open);
}

void uses(std::optional<Res<online::Server>> server, std::optional<Res<inventory::Inventory>> inventory,
          MessageWriter<Sfx> out) {
    if (!server || !(*server)->line) return;
    for (std::uint8_t slot : (*server)->line->used()) {
        if (!inventory) continue;
        auto it = (*inventory)->items.find(slot);
        if (it == (*inventory)->items.end()) continue;
        const items::Item& item = it->second;
        std::string_view path;
        if (item.group == 14 && item.number == 0) path = "Sound/pEatApple.wav";
        else if (item.group == 14 && ((item.number >= 1 && item.number <= 9) || (item.number >= 35 && item.number <= 40)))
            path = "Sound/pDrink.wav";
        if (path.empty()) {
            engine::log::info("audio: used {}/{} in slot {}, silent", item.group, item.number, slot);
            continue;
        }
        engine::log::info("audio: used {}/{} in slot {}, {}", item.group, item.number, slot, path);
        out.write(Sfx{path});
    }
}

void pickups(std::optional<MessageReader<online::NetEvent>> events, std::optional<MessageReader<hud::Looted>> looted,
             MessageWriter<Sfx> out, Local<PickupScratch> scratch) {
    auto& [frame, paths] = *scratch;
    frame.clear();
    paths.clear();
    if (events) {
        for (const online::NetEvent& e : events->read()) frame.push_back(&e.event);
        // The picked-item answers first, then the four-byte answers, then money.
        for (const net::Event* e : frame)
            if (auto* picked = std::get_if<net::Event::ItemAdded>(e)) paths.push_back(item_sound(picked->item, PICK_UP));
        for (const net::Event* e : frame) {
            auto* raw = std::get_if<net::Event::Raw>(e);
            if (raw && raw->frame.size() == 4 && raw->frame[0] == 0xC3 && raw->frame[2] == 0x22 && raw->frame[3] == 0xFD)
                paths.push_back(PICK_UP);
        }
    }
    if (looted)
        for (const hud::Looted& l : looted->read()) {
            (void)l;
            paths.push_back(PICK_UP);
        }
    for (std::string_view path : paths) {
        engine::log::info("audio: picked up, {}", path);
        out.write(Sfx{path});
    }
    frame.clear();
}

}  // namespace audio

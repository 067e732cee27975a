// paste::PastePlugin and paste::paste (PreUpdate, after the engine's input read), which edits
// the frame's key events in place and adds the synthetic Paste press, so the Update systems
// see the result in the same frame; below it the chord rules of paste.hpp that it applies.
#include "paste/plugin.hpp"

#include "paste/paste.hpp"

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"

namespace paste {

using namespace engine::ecs;
using engine::input::ButtonState;
using engine::input::KeyboardInput;
using engine::input::KeyCode;
using engine::input::ModifiersChanged;
using engine::input::NamedKey;

namespace {

struct Pending {
    std::optional<engine::window::ClipboardRead> read;  // the clipboard answers when it can
};

void paste(MessageReader<ModifiersChanged> mods, MessageMutator<KeyboardInput> keys,
           Query<Entity, With<engine::window::PrimaryWindow>> primary,
           std::optional<Res<engine::window::Clipboard>> clipboard, Local<Held> held, Local<Pending> pending);

}  // namespace

void PastePlugin::build(engine::app::App& app) const {
    if (!app.world().has_resource<engine::window::Clipboard>()) app.init_resource<engine::window::Clipboard>();
    app.add_systems(engine::app::PreUpdate, systems(&paste).after(engine::app::sets::InputRead));
}

namespace {

bool is_v(const KeyboardInput& k) {
    // By the layout's letter where there is one, so the chord follows the printed key.
    if (k.logical_key.kind == engine::input::Key::Kind::Character)
        return k.logical_key.is_char("v") || k.logical_key.is_char("V");
    return k.key_code == KeyCode::KeyV;
}

// The flag of a modifier key, or null for any other key.
bool* flag_of(Held& held, KeyCode code) {
    switch (code) {
        case KeyCode::ControlLeft:
        case KeyCode::ControlRight: return &held.control;
        case KeyCode::AltLeft:
        case KeyCode::AltRight: return &held.alt;
        case KeyCode::SuperLeft:
        case KeyCode::SuperRight: return &held.command;
        case KeyCode::ShiftLeft:
        case KeyCode::ShiftRight: return &held.shift;
        default: return nullptr;
    }
}

void paste(MessageReader<ModifiersChanged> mods, MessageMutator<KeyboardInput> keys,
           Query<Entity, With<engine::window::PrimaryWindow>> primary,
           std::optional<Res<engine::window::Clipboard>> clipboard, Local<Held> held, Local<Pending> pending) {
    std::optional<ModifiersChanged> state;
    for (const ModifiersChanged& m : mods.read()) state = m;
    auto events = keys.read();
    if (state) {
        // The report is the state after the frame's last key: a modifier pressed or let go in
        // this frame is left to its own events, taken in order below.
        Held touched;
        for (const KeyboardInput& k : events)
            if (bool* f = flag_of(touched, k.key_code)) *f = true;
        settle(*held, *state, touched);
    }
    bool asked = false;
    for (KeyboardInput& k : events) asked |= key(*held, k);
    // A key whose release went unseen (focus moved away) must not hold its flag.
    if (state) settle(*held, *state, Held{});

    if (asked) {
        if (auto forced = env::text("VORN_PASTE"))
            pending->read.emplace(std::move(*forced));
        else if (clipboard)
            pending->read.emplace((*clipboard)->fetch_text());
        else
            pending->read.emplace(std::unexpected(std::string("no clipboard")));
    }
    if (!pending->read) return;
    auto answer = pending->read->poll();
    if (!answer) return;  // not answered yet
    pending->read.reset();
    if (!*answer) {
        engine::log::info("paste: nothing to paste ({})", text::debug(answer->error()));
        return;
    }
    std::optional<std::string> line = first_line(**answer);
    if (!line) return;
    std::optional<Entity> window;
    for (Entity e : primary) {
        window = e;
        break;
    }
    if (!window) return;
    engine::log::info("paste: {} characters from the clipboard", text::char_count(*line));
    KeyboardInput press;
    press.key_code = KeyCode::Paste;
    press.logical_key = engine::input::Key::of(NamedKey::Paste);
    press.state = ButtonState::Pressed;
    press.text = std::move(*line);
    press.window = *window;
    KeyboardInput release = press;
    release.state = ButtonState::Released;
    release.text.reset();
    keys.write(std::move(press));
    keys.write(std::move(release));
    (void)keys.read();  // our own events are not this system's to filter next frame
}

}  // namespace

bool key(Held& held, KeyboardInput& k) {
    const bool down = k.state == ButtonState::Pressed;
    if (bool* f = flag_of(held, k.key_code)) {
        *f = down;
        return false;
    }
    if (!down) return false;
    if (k.key_code == KeyCode::Insert && held.shift && !held.control && !held.command) return true;
    if (held.command || (held.control && !held.alt)) {
        k.text.reset();
        return is_v(k);
    }
    return false;
}

void settle(Held& held, const ModifiersChanged& state, const Held& touched) {
    held.control = held.control && (state.control || touched.control);
    held.alt = held.alt && (state.alt || touched.alt);
    held.command = held.command && (state.super || touched.command);
    held.shift = held.shift && (state.shift || touched.shift);
}

std::optional<std::string> first_line(std::string_view text) {
    const auto start = text.find_first_not_of("\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(start);
    line = line.substr(0, line.find('\n'));
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return std::nullopt;
    return text::lossy(line);
}

}  // namespace paste

// ui::Fields and the text-field systems: keyboard (ui::keys), mouse focus (ui::focus) and
// drawing (ui::show_fields). A masked field's text never reaches a log line, the screen or the
// clipboard; log lines name fields by their ids only.
#include "ui/fields.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/text.hpp"
#include "engine/input/chord.hpp"
#include "engine/log/log.hpp"
#include "vocab/friends/rooms.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/text.hpp"

namespace ui {

using engine::input::Key;
using engine::input::KeyboardInput;
using engine::input::NamedKey;

// [SECTION] Fields

void Fields::set(std::string_view window, std::string_view field, std::string text) {
    texts[{window, field}] = std::move(text);
}

std::string_view Fields::get(std::string_view window, std::string_view field) const {
    auto it = texts.find({window, field});
    return it == texts.end() ? std::string_view{} : std::string_view(it->second);
}

bool Fields::focused(std::string_view window, std::string_view field) const {
    return focus && focus->first == window && focus->second == field;
}

std::string Fields::take(std::string_view window, std::string_view field) {
    auto it = texts.find({window, field});
    if (it == texts.end()) return {};
    std::string out = std::move(it->second);
    texts.erase(it);
    return out;
}

std::string display_text(std::string_view text, bool masked) {
    if (!masked) return std::string(text);
    return std::string(caret::count(text), '*');
}

caret::Measure field_measure(std::string_view display, float font_scale) {
    // Prefix sums of advances, so each measure is one subtraction.
    std::vector<std::uint32_t> sums{0};
    for (std::size_t i = 0; i < display.size();) sums.push_back(sums.back() + advance(text::next_char(display, i), false));
    return [sums = std::move(sums), font_scale](std::size_t from, std::size_t to) {
        const std::size_t n = sums.size() - 1;
        from = std::min(from, n);
        to = std::min(std::max(to, from), n);
        return float(sums[to] - sums[from]) * NOMINAL_SIZE / 1000.0f * font_scale;
    };
}

// [SECTION] Keyboard

namespace {

bool is_enter(const KeyboardInput& k) {
    return k.logical_key.is(NamedKey::Enter) || k.logical_key.is_char("\n") || k.logical_key.is_char("\r");
}

// The letter of a Control chord (lower case), when the key is one.
char chord_letter(const KeyboardInput& k) {
    if (k.logical_key.kind != Key::Kind::Character || k.logical_key.chars.size() != 1) return 0;
    const char c = k.logical_key.chars[0];
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The clipboard's first line, as the Paste key of the app shell carries it.
std::string first_line(std::string_view text) {
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r')) text.remove_prefix(1);
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return std::string(text);
}

bool is_modifier(engine::input::KeyCode c) {
    using engine::input::KeyCode;
    switch (c) {
        case KeyCode::ControlLeft: case KeyCode::ControlRight: case KeyCode::ShiftLeft: case KeyCode::ShiftRight:
        case KeyCode::AltLeft: case KeyCode::AltRight: case KeyCode::SuperLeft: case KeyCode::SuperRight: return true;
        default: return false;
    }
}

bool is_modifier(const Key& k) {
    return k.is(NamedKey::Control) || k.is(NamedKey::Shift) || k.is(NamedKey::Alt) || k.is(NamedKey::Super);
}

struct Editing {
    Fields& fields;
    const FieldBox& box;
    const engine::window::Clipboard* clipboard;

    std::string& text() { return fields.texts[{box.window, box.field}]; }
    caret::Caret& caret() { return fields.carets[{box.window, box.field}]; }

    void copy(bool cut) {
        if (box.masked) {
            engine::log::info("ui: the text of hidden field {}/{} is not copied", box.window, box.field);
            return;
        }
        std::string part = caret().selected(text());
        if (part.empty()) return;
        if (!clipboard || !clipboard->set_text(part)) engine::log::info("ui: no clipboard to copy {}/{} into", box.window, box.field);
        if (cut) caret().erase_selection(text());
    }

    void paste(const KeyboardInput& k) {
        std::string typed;
        if (k.text) typed = *k.text;
        else if (clipboard)
            if (auto got = clipboard->fetch_text().poll(); got && *got) typed = first_line(**got);
        caret().insert(text(), typed, box.max);
    }

    // `held`: the modifiers that went with this key, from its own event.
    void press(const KeyboardInput& k, const engine::input::Modifiers& held) {
        const auto [word, line] = caret::mods(held);
        const bool select = held.shift;
        // Control chords type nothing (Alt with Control is AltGr, which types letters).
        const bool chord = held.control && !held.alt;
        if (k.logical_key.is(NamedKey::Copy) || (chord && chord_letter(k) == 'c')) return copy(false);
        if (k.logical_key.is(NamedKey::Cut) || (chord && chord_letter(k) == 'x')) return copy(true);
        if (chord && chord_letter(k) == 'a') return caret().select_all(text());
        if (k.logical_key.is(NamedKey::Paste)) return paste(k);
        if (caret().key(text(), k.logical_key, word, line, select)) return;
        if (chord || !k.text) return;
        caret().insert(text(), *k.text, box.max);
    }
};

// The game sees no key this frame; held modifiers stay held (without a new press), or a
// Control pressed before a later arrow key would be forgotten by the next frame.
void hold_only_modifiers(KeyInput& in) {
    std::vector<engine::input::KeyCode> codes;
    for (engine::input::KeyCode c : in.codes->get_pressed())
        if (is_modifier(c)) codes.push_back(c);
    std::vector<Key> named;
    for (const Key& k : in.keys->get_pressed())
        if (is_modifier(k)) named.push_back(k);
    in.codes->reset_all();
    in.keys->reset_all();
    for (engine::input::KeyCode c : codes) {
        in.codes->press(c);
        in.codes->clear_just_pressed(c);
    }
    for (const Key& k : named) {
        in.keys->press(k);
        in.keys->clear_just_pressed(k);
    }
}

// A question box takes Enter (yes) and Escape (no) before any field.
void answer_keys(KeyInput& in, AskKeys& ask) {
    for (const KeyboardInput& k : in.input.read()) {
        if (k.state != engine::input::ButtonState::Pressed || ask.asks.read().queue.empty()) continue;
        if (k.logical_key.is(NamedKey::Enter)) answer(*ask.asks, ask.answers, true);
        else if (k.logical_key.is(NamedKey::Escape)) answer(*ask.asks, ask.answers, false);
    }
}

// Escape declines a request from another player while nothing is typed into; the game does
// not see that Escape.
void decline_keys(KeyInput& in, AskKeys& ask) {
    for (const KeyboardInput& k : in.input.read()) {
        if (k.state != engine::input::ButtonState::Pressed || ask.asks.read().queue.empty()) continue;
        if (!k.logical_key.is(NamedKey::Escape)) continue;
        engine::log::info("ui: Esc declines the request of {}", ask.asks.read().queue.front().asker);
        answer(*ask.asks, ask.answers, false);
        in.codes->clear_just_pressed(engine::input::KeyCode::Escape);
        in.keys->clear_just_pressed(Key::of(NamedKey::Escape));
    }
}

const FieldBox* box_of(const FieldBoxes& boxes, const FieldKey& key) {
    for (const FieldBox& b : boxes)
        if (b.window == key.first && b.field == key.second) return &b;
    return nullptr;
}

// Escape gives the keyboard back; it closes the field's window except in the chat window, the
// bug report and the chat rooms. True when the game should see the Escape (nothing closed).
bool escape_in_field(const FieldBox& box, Editing& edit, FieldOut& out, Panes& panes) {
    if (friends::is_room(box.window)) return false;
    if (box.window == "chat_win" || box.window == "bugreport") {
        if (box.field == "find") edit.text().clear();
        out.fields->focus.reset();
        engine::log::info("ui: Esc in {}/{}: keyboard back to the game, the window stays", box.window, box.field);
        return false;
    }
    out.fields->focus.reset();
    const bool closed = panes.close(box.window);
    engine::log::info("ui: Esc in field {}/{}{}", box.window, box.field, closed ? ": window closed" : "");
    return !closed;
}

// The frame's key presses into the focused field; true when an Escape is to reach the game.
bool type_keys(KeyInput& in, const FieldBox& box, FieldOut& out, Panes& panes, bool new_focus) {
    // Only a handled key press marks the fields changed (windows redraw on that).
    Editing edit{out.fields.bypass_change_detection(), box, in.clipboard ? &**in.clipboard : nullptr};
    bool hand_on_escape = false;
    for (const KeyboardInput& k : in.input.read()) {
        if (k.state != engine::input::ButtonState::Pressed) continue;
        if (!out.fields.read().focus) break;  // Escape gave the keyboard back
        if (is_enter(k)) {
            if (!new_focus) out.submits.write({box.window, box.field});
            continue;
        }
        if (k.logical_key.is(NamedKey::Escape)) {
            hand_on_escape = escape_in_field(box, edit, out, panes);
            continue;
        }
        edit.press(k, engine::input::modifiers_with(k, *in.codes));
        out.fields.set_changed();
    }
    return hand_on_escape;
}

}  // namespace

bool box_takes_keys(const Asks& asks, bool typing, BoxFocus& f) {
    if (asks.queue.empty()) {
        f = {};
        return false;
    }
    const Ask& head = asks.queue.front();
    if (!f.decided || f.asker != head.asker || f.code != head.code || f.text != head.text) {
        f = {head.asker, head.code, head.text, typing, true};
        if (typing && !head.arrived) engine::log::info("ui: a box of {} shows, its keys held back until the typing ends", head.asker);
    }
    if (!typing) f.yields = false;
    return !head.arrived && !f.yields;
}

void keys(KeyInput in, AskKeys ask, FieldOut out, FieldBoxes boxes, engine::ecs::ResMut<Panes> panes,
          engine::ecs::Local<std::optional<FieldKey>> last_focus, engine::ecs::Local<BoxFocus> box_focus) {
    using engine::input::MouseButton;
    const Asks& asks = ask.asks.read();
    if (asks.swallow && !in.mouse->pressed(MouseButton::Left) && !in.mouse->just_released(MouseButton::Left))
        ask.asks->swallow = false;
    const bool typing = out.typing.read().chat || out.fields.read().focus.has_value();
    // A box waits while a line is being typed in the chat; a window's field that merely keeps
    // the caret (the market's quantity after a Buy click) does not hold back the box that
    // the click asked for.
    const bool box_keys = box_takes_keys(asks, out.typing.read().chat, *box_focus);
    const bool held = box_keys || asks.swallow || out.fields.read().focus.has_value();
    if (out.typing.read().held != held) out.typing->held = held;
    const bool new_focus = out.fields.read().focus != *last_focus;
    *last_focus = out.fields.read().focus;
    if (!box_keys && !asks.queue.empty() && !typing) decline_keys(in, ask);
    if (box_keys) {
        answer_keys(in, ask);
        // Said, so a key that seems to do nothing in the world can be traced to the box.
        for (engine::input::KeyCode c : in.codes->get_just_pressed())
            if (!is_modifier(c) && c != engine::input::KeyCode::Enter && c != engine::input::KeyCode::Escape)
                engine::log::info("ui: {} kept from the game: a message box waits for its answer",
                                  engine::input::key_name(c));
        hold_only_modifiers(in);
        return;
    }
    if (!out.fields.read().focus) {
        in.input.clear();
        return;
    }
    const FieldBox* box = box_of(boxes, *out.fields.read().focus);
    if (!box) {  // its window closed
        out.fields->focus.reset();
        in.input.clear();
        if (out.typing.read().field) out.typing->field = false;
        return;
    }
    const bool hand_on_escape = type_keys(in, *box, out, *panes, new_focus);
    hold_only_modifiers(in);
    if (hand_on_escape) {
        in.codes->press(engine::input::KeyCode::Escape);
        in.keys->press(Key::of(NamedKey::Escape));
    }
    const bool has = out.fields.read().focus.has_value();
    if (out.typing.read().field != has) out.typing->field = has;
}

// [SECTION] Focus

void focus(engine::ecs::Res<Mouse> mouse,
           std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
           engine::ecs::Res<hud::Display> display, FocusFields fields_q, Keepers keepers,
           engine::ecs::ResMut<Fields> fields, engine::ecs::ResMut<hud::Typing> typing) {
    using engine::ui::Interaction;
    if (mouse->just_pressed(engine::input::MouseButton::Left)) {
        bool keep = false;
        for (Interaction i : keepers) keep = keep || i == Interaction::Pressed;
        if (!keep) {
            bool on_field = false;
            for (auto [interaction, box, virt, font_scale, zoom] : fields_q) {
                if (interaction != Interaction::Pressed) continue;
                on_field = true;
                const FieldKey key{box.window, box.field};
                if (fields.read().focus != key) fields->focus = key;
                if (box.tall || !window) break;
                const std::optional<glm::vec2> at = pointer(**window, *display);
                if (!at) break;
                float x = at->x;
                if (zoom) x = zoom->x + (x - zoom->x) / zoom->factor;
                const std::string text(fields.read().get(box.window, box.field));
                const std::string display = display_text(text, box.masked);
                caret::Caret& c = fields->carets[key];
                c.click(text, display, x - virt.left, field_measure(display, font_scale ? font_scale->factor : 1));
                c.sync(text);
                engine::log::info("ui: caret in {}/{} put at {} by a click", box.window, box.field, c.at);
                break;
            }
            if (!on_field && fields.read().focus) fields->focus.reset();
        }
    }
    const bool has = fields.read().focus.has_value();
    if (typing.read().field != has) typing->field = has;
}

// [SECTION] Drawing

void show_fields(engine::ecs::ResMut<Fields> fields, engine::ecs::Res<engine::time::Time<>> time, ShownFields shown,
                 NewFields added, FieldTexts texts, CaretBars bars, engine::ecs::Local<Blink> blink) {
    for (const FieldBox& box : added) engine::log::debug("ui: field {} built", box.field);
    const double now = time->elapsed_secs_f64();
    // Carets move as they are drawn (scrolling); nobody reacts to that as a change of the fields.
    Fields& f = fields.bypass_change_detection();
    for (auto [e, box, children, font_scale, full] : shown) {
        const FieldKey key{box.window, box.field};
        const std::string text(f.get(box.window, box.field));
        const std::string display = display_text(text, box.masked);
        const bool focused = f.focused(box.window, box.field);
        caret::Caret& c = f.carets[key];
        c.sync(text);
        if (focused && (blink->key != key || blink->text != text || blink->at != c.at)) *blink = {key, text, c.at, now};

        std::string show;
        float caret_x = 0;
        if (!box.tall) {
            auto [first, x] = c.view(display, box.width, field_measure(display, font_scale ? font_scale->factor : 1));
            caret_x = x;
            std::size_t byte = 0;
            for (std::size_t i = 0; i < first && byte < display.size(); ++i) text::next_char(display, byte);
            show = display.substr(byte);
        } else if (focused) {
            std::size_t byte = 0;
            for (std::size_t i = 0; i < c.at && byte < display.size(); ++i) text::next_char(display, byte);
            show = display.substr(0, byte) + "_" + display.substr(byte);
        } else {
            show = display;
        }
        if (full.read().shown != show || full.read().focused != focused) *full = caret::Full{show, focused};
        if (children.empty()) continue;
        if (auto t = texts.try_get(children[0]); t && t->read().text != show) (*t)->text = show;
        if (children.size() < 2) continue;
        if (auto bar = bars.try_get(children[1])) {
            auto [node, background] = *bar;
            const bool on = focused && long(std::floor(std::max(now - blink->start, 0.0) / BLINK)) % 2 == 0;
            caret::show(caret_x, box.width, node, background, on, engine::render::WHITE);
        }
    }
}

}  // namespace ui

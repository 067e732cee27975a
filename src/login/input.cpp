// What makes the login and select screens work: typing, every button's act, picture-button
// frames, the slides, the scrolling props, the page arrow and picking a figure (registered by
// LoginScreensPlugin in plugin.cpp). Nothing here logs or copies a typed text; passwords
// only ever show masked.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/app/app.hpp"
#include "engine/asset/assets.hpp"
#include "engine/base/env.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "i18n/i18n.hpp"
#include "login/screen_systems.hpp"
#include "net/addr.hpp"
#include "phone_app/phone_app.hpp"
#include "web/web.hpp"

namespace login {

using namespace engine::ecs;
namespace eui = engine::ui;
namespace input = engine::input;
using engine::app::State;
using Time = engine::time::Time<>;

namespace {

// Turns keys, button presses and clicks into edits of Front, and moves its slide values with the
// clock. typing and buttons drop input while Front is busy, and send through the server's line,
// which may be absent and then is a null pointer. Setting dirty marks a change in what the screen
// holds, while typed text, button frames and slides are written straight into their nodes. Many
// systems compare through a read before they write, so that an unchanged value does not count as a
// change.
net::Net* line_of(const std::optional<Res<online::Server>>& server) {
    return server && (*server)->line ? (*server)->line.get() : nullptr;
}

net::LastLogin* last_of(std::optional<ResMut<net::LastLogin>>& last) { return last ? &**last : nullptr; }

void submit_login(Front& f, net::Net* net, net::LastLogin* last, MessageWriter<phone_app::PutAway>& put_away) {
    if (login_ready(f) && net) connect(f, *net, last, put_away);
}

void submit_register(Front& f, const std::optional<Res<web::Web>>& web) {
    if (web) {
        (void)register_(f, **web);
        return;
    }
    // Without the web front the checks still run and page on; nothing can be sent.
    if (register_ready(f)) f.message = std::string(i18n::tr("login.making_the_account"));
}

// A new name makes the create panel's error about the old one stale.
void edited(Front& f, Field field) {
    // Other messages stay; typing a new name clears the text only when it is an error about
    // creating.
    if (field != Field::NewName || !create_error(f)) return;
    f.message.clear();
    f.dirty = true;
}

// Enter: submits on the select screen; moves on or submits in the forms.
void enter_key(Front& f, Screen state, net::Net* net, net::LastLogin* last, const std::optional<Res<web::Web>>& web,
               MessageWriter<phone_app::PutAway>& put_away) {
    if (state == Screen::Select) {
        // The innermost window gets the key: a delete question lies over the create window, and
        // that over the list of characters.
        if (f.deleting.kind != DeleteStep::Kind::None) delete_(f, net);
        else if (f.create_open) create(f, net);
        else select(f, net);
        return;
    }
    switch (f.focus) {
        case Field::User: f.focus = Field::Pass; break;
        case Field::Pass:
            if (f.register_open) f.focus = Field::Repeat;
            else submit_login(f, net, last, put_away);
            break;
        case Field::Email: f.focus = Field::Name; break;
        case Field::Name: f.focus = Field::Answer; break;
        default:
            // Reached from the last field of a form, such as Repeat or Answer. The register form
            // is tested first, so its Enter does not send a login.
            if (f.register_open) submit_register(f, web);
            else submit_login(f, net, last, put_away);
    }
}

}  // namespace

// [SECTION] Typing

void typing(Commands commands, MessageReader<input::KeyboardInput> keys, ResMut<Front> front, Res<State<Screen>> state,
            Submitting sub, Query<Mut<eui::Text>, const FieldText> texts) {
    if (keys.empty()) return;
    Front& f = *front;
    const Screen now = state->current;
    bool rewrite = false;
    for (const input::KeyboardInput& k : keys.read()) {
        // Tested for each key, since an Enter earlier in the same batch may have made the front
        // busy; the keys after it are then dropped.
        if (k.state == input::ButtonState::Released || f.busy) continue;
        const input::Key& key = k.logical_key;
        if (now == Screen::Login && !f.form_open) {
            // With no form open, Enter alone counts, and not while the server is down. The
            // continue keeps keys on the server list from reaching a field that is not shown.
            if (!key.is(input::NamedKey::Enter) || f.down) continue;
            const std::size_t row = selected_row(f, sub.world.read().offset);
            engine::log::info("login: Enter on the server list, {} picked", SERVERS[row].label);
            pick_server(commands, f, *sub.world, row, sub.line_setup());
            f.dirty = true;
            continue;
        }
        // The named keys are tested before the text, so a key that also carries text, as Enter or
        // Tab may, is not typed into the field as well.
        if (key.is(input::NamedKey::Enter)) {
            enter_key(f, now, line_of(sub.server), last_of(sub.last), sub.web, sub.put_away);
            f.dirty = true;
        } else if (key.is(input::NamedKey::Tab)) {
            f.focus = tab_from(f.focus, f.register_open);
            f.dirty = true;
        } else if (key.is(input::NamedKey::Escape)) {
            // Escape does nothing in the login forms. On the select screen it closes the delete
            // question, then the create window, and with neither open it toggles the menu.
            if (now != Screen::Select) continue;
            if (f.deleting.kind != DeleteStep::Kind::None) f.deleting = {};
            else if (f.create_open) f.create_open = false;
            else f.menu_open = !f.menu_open;
            f.dirty = true;
        } else if (key.is(input::NamedKey::Backspace)) {
            // The sizes tell whether a character went. Backspace in an empty field leaves the
            // create error standing, as the name has not changed.
            const std::size_t before = text_of(f, f.focus).size();
            backspace(f, f.focus);
            if (text_of(f, f.focus).size() != before) edited(f, f.focus);
            rewrite = true;
        } else if (k.text && !k.text->empty()) {
            const std::size_t added = type_into(f, f.focus, *k.text);
            if (key.is(input::NamedKey::Paste))
                engine::log::info("login: pasted {} characters into {}", added, field_name(f.focus));
            if (added > 0) edited(f, f.focus);
            rewrite = true;
        }
    }
    if (!rewrite) return;
    for (auto [text, field] : texts) {
        std::string want = shown(f, field.field);
        // The cursor mark is added to the shown copy, after masking: a password abc with the focus
        // reads ***_, and the stored text has no mark.
        if (field.field == f.focus) want += '_';
        if (text.read().text != want) text->text = std::move(want);
    }
}

// [SECTION] Buttons

namespace {

struct ButtonWriters {
    MessageWriter<engine::app::AppExit>& exit;
    MessageWriter<ToServerList>& to_servers;
};

void new_char(Front& f) {
    f.create_open = true;
    f.focus = Field::NewName;
    f.class_ = 4;
    f.new_name.clear();
    f.message.clear();
}

// Back closes the innermost of the create window, the register form's pages and the login form.
void back(Front& f) {
    // The order matters: the second page is tested before the register form it belongs to, or Back
    // would close the whole form from there.
    if (f.create_open) {
        f.create_open = false;
    } else if (f.register_page2) {
        f.register_page2 = false;
        f.focus = Field::Repeat;
    } else if (f.register_open) {
        f.register_open = false;
        f.focus = f.user.empty() ? Field::User : Field::Pass;
        f.message = std::string(i18n::tr("login.enter_your_account_and_password"));
    } else {
        // With the form closed, slide puts box_slide to 0 at once, so the box rises from the start
        // the next time.
        f.form_open = false;
    }
}

void pick_group(Front& f, std::uint64_t row) {
    // The row is checked here because it indexes SERVERS for the log and is kept as the group.
    if (row >= std::size(SERVERS)) return;
    engine::log::info("login: group {} picked", SERVERS[row].label);
    f.group = row;
}

// Refresh dials at once while the server is down and no dial is under way.
void refresh(Front& f, double now) {
    if (f.connecting_until != 0 || !std::isfinite(f.redial_at) || !f.down) return;
    engine::log::info("login: refresh clicked, dialling now");
    // A time of 0 is already past, so the next retry_step dials. The mark lasts at least 0.6 s:
    // clicked at 30, it goes at 30.6 if the dial has failed by then, or when a longer dial ends.
    f.redial_at = 0;
    f.connecting_until = now + 0.6;
}

void ask_delete(Front& f) {
    f.deleting = {DeleteStep::Kind::Asked, {}};
    // Text left from an earlier question must not answer this one.
    f.code.clear();
    f.phrase.clear();
}

void close_delete(Front& f) {
    f.deleting = {};
    f.focus = Field::NewName;
    f.code.clear();
}

// The register form opens only with VORN_REGISTER; otherwise accounts are made on the web site.
void new_account(Front& f) {
    if (!env::present("VORN_REGISTER")) {
        engine::log::info("login: in-game registration is closed, pre-register at {}", SITE);
        return;
    }
    f.form_open = true;
    f.register_open = true;
    f.focus = Field::User;
    // Only the fields that the register form adds are emptied; an account name and password
    // already typed are kept.
    f.repeat.clear();
    f.email.clear();
    f.name.clear();
    f.answer.clear();
    f.message = std::string(i18n::tr("login.choose_an_account_name_and"));
}

void pre_register(Front& f) {
    bool opened = false;
    // An offscreen run does not open a browser. The message below names the site whether or not
    // one opened, so the player can still get there.
    if (!env::present("VORN_OFFSCREEN")) opened = engine::platform::open_url(SIGNUP).has_value();
    engine::log::info("login: new players go to the web site to pre-register ({})", opened ? "opened" : "not opened");
    f.message = i18n::fill(i18n::tr("login.pre_register_at_site"), {{"SITE", SITE}});
}

void act(Commands& commands, Front& f, const Act& a, Submitting& sub, ButtonWriters& out, double now) {
    using K = Act::Kind;
    net::Net* net = line_of(sub.server);
    net::LastLogin* last = last_of(sub.last);
    switch (a.kind) {
        case K::Connect: submit_login(f, net, last, sub.put_away); break;
        case K::Exit:
            // The logout goes out before the exit is asked for, and only on a line that is up.
            if (net && f.up) net->logout(0);
            out.exit.write(engine::app::AppExit{0});
            break;
        case K::Enter: select(f, net); break;
        case K::NewChar: new_char(f); break;
        case K::Class: f.class_ = a.code; break;
        case K::Create: create(f, net); break;
        case K::Back: back(f); break;
        case K::Focus: f.focus = a.field; break;
        case K::Menu: f.menu_open = !f.menu_open; break;
        case K::Group: pick_group(f, a.row); break;
        case K::Server:
            if (a.row < std::size(SERVERS)) pick_server(commands, f, *sub.world, a.row, sub.line_setup());
            break;
        case K::ToServers: out.to_servers.write(ToServerList{}); break;
        case K::Refresh: refresh(f, now); break;
        case K::AskDelete: ask_delete(f); break;
        case K::Delete: delete_(f, net); break;
        case K::CloseDelete: close_delete(f); break;
        case K::Page: engine::log::info("login: page arrow {}, one page", a.forward ? "next" : "back"); break;
        case K::NewAccount: new_account(f); break;
        case K::PreRegister: pre_register(f); break;
        case K::Register: submit_register(f, sub.web); break;
    }
    // Set for every act, even one that changed nothing, such as a row out of range.
    f.dirty = true;
}

}  // namespace

void buttons(Commands commands, PressedActs pressed, ResMut<Front> front, Submitting sub,
             MessageWriter<engine::app::AppExit> exit, MessageWriter<ToServerList> to_servers, Res<Time> time) {
    ButtonWriters out{exit, to_servers};
    std::vector<Act> acts;
    for (auto [interaction, a, sprite] : pressed) {
        if (interaction != eui::Interaction::Pressed) continue;
        // A disabled picture button still reports presses, so it is filtered out here; a button
        // without a SpriteButton passes.
        if (sprite && !sprite->enabled) continue;
        acts.push_back(a);
    }
    // Looks at busy through read, so a frame without a usable press leaves Front unmarked.
    if (acts.empty() || front.read().busy) return;
    for (const Act& a : acts) {
        // An act can make the front busy; a second press from the same frame is then dropped.
        if (front.read().busy) break;
        act(commands, *front, a, sub, out, time->elapsed_secs_f64());
    }
}

// [SECTION] Picture buttons

void sprite_buttons(Query<const eui::Interaction, const SpriteButton, Mut<eui::ImageNode>, Changed<eui::Interaction>> sprites,
                    Query<const eui::Interaction, Mut<eui::ImageNode>, With<HoverLit>, Without<SpriteButton>,
                          Changed<eui::Interaction>>
                        lit) {
    for (auto [interaction, sprite, image] : sprites) {
        std::uint32_t frame = sprite.frames[0];
        // Disabled wins over the pointer: the button keeps frame 3 of its list even while hovered
        // or pressed.
        if (!sprite.enabled) frame = sprite.frames[3];
        else if (interaction == eui::Interaction::Pressed) frame = sprite.frames[2];
        else if (interaction == eui::Interaction::Hovered) frame = sprite.frames[1];
        const float n = float(frame);
        // Frames are stacked top to bottom, and the picture has three pixels per unit of w and h.
        // With h = 30, frame 2 covers y from 180 to 270.
        eui::Rect want{{0, 3 * sprite.h * n}, {3 * sprite.w, 3 * sprite.h * (n + 1)}};
        if (image.read().rect != want) image->rect = want;
    }
    for (auto [interaction, image] : lit) {
        const auto colour = interaction == eui::Interaction::None ? engine::render::NONE : engine::render::WHITE;
        if (image.read().color != colour) image->color = colour;
    }
}

// [SECTION] Slides

void slide(Res<Time> time, Res<State<Screen>> state, ResMut<Front> front, Query<Mut<Slide>, Mut<hud::Virt>> nodes) {
    const float dt = time->delta_secs();
    const Front& r = front.read();
    // Takes 0.35 s to rise, but drops to 0 in a single frame when the form closes or the screen
    // changes.
    float box = (state->current == Screen::Login && r.form_open) ? std::min(r.box_slide + dt / 0.35f, 1.0f) : 0.0f;
    if (box != r.box_slide) {
        if (r.box_slide == 0 && box < 1) engine::log::info("login: login box comes up");
        if (box == 1) engine::log::info("login: login box up");
        front->box_slide = box;
    }
    // A full slide takes a quarter of a second: at 0.05 s a frame the step is 0.2, so five frames.
    // The clamps land on exactly 0 and 1, which the equality tests below rely on.
    const float step = 4 * dt;
    const float create = r.create_open ? std::min(r.create_slide + step, 1.0f) : std::max(r.create_slide - step, 0.0f);
    const float hands = (r.chosen && !r.create_open) ? std::min(r.hands + step, 1.0f) : std::max(r.hands - step, 0.0f);
    if (hands != r.hands) {
        front->hands = hands;
        // Front is marked dirty once the hands are fully away, not when the choice is dropped, so
        // that they can finish sliding first.
        if (hands == 0) {
            front->dirty = true;
            engine::log::info("login: hands away");
        } else if (hands == 1) {
            engine::log::info("login: hands out");
        }
    }
    if (create != r.create_slide) {
        front->create_slide = create;
        if (create == 1) engine::log::info("login: create window down");
    }
    const Front& f = front.read();
    for (auto [s, v] : nodes) {
        // The resting place is taken once, before the first shift. Read again later, it would
        // include the last offset and the node would drift.
        if (!s.read().started) {
            s->started = true;
            s->base = v.read();
        }
        const Slide& sl = s.read();
        const float p = sl.on_box ? f.box_slide : sl.on_create ? f.create_slide : f.hands;
        // The offset shrinks with the square of what is left, so the motion slows towards the end:
        // a distance of 100 gives 100 at p = 0, 25 at p = 0.5 and 0 at p = 1.
        const float dy = sl.distance * (1 - p) * (1 - p);
        hud::Virt want = sl.base;
        want.top += dy;
        want.bottom += dy;
        if (v.read() != want) *v = want;
    }
}

// [SECTION] Scrolling props

void scroll(Res<Time> time, Query<const Scroll> props, ResMut<engine::asset::Assets<engine::render::StandardMaterial>> materials) {
    // The remainder is taken in double, before the cast to float, so the motion stays smooth in a
    // long run. One second in, x is 1000 and the shift -0.25; after four seconds it starts over, a
    // whole texture on.
    const double x = std::fmod(time->elapsed_secs_f64() * 1000.0, 4000.0);
    glm::mat3 m{1.0f};
    // glm indexes the column first, so this is the vertical shift in a 2D transform.
    m[2][1] = float(-x / 4000.0);
    for (const Scroll& s : props)
        if (materials->try_get(s.material) && materials->try_get(s.material)->uv_transform != m)
            materials->try_get_mut(s.material)->uv_transform = m;
}

// [SECTION] Page arrow

namespace {

float segment_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // The clamp keeps the nearest point on the segment, so the ends come out round. The two ends
    // must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

}  // namespace

std::vector<std::uint8_t> chevron_pixels() {
    constexpr int W = 20, H = 34;
    std::vector<std::uint8_t> px(std::size_t(W * H * 4));
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            const glm::vec2 c{float(i) + 0.5f, float(j) + 0.5f};
            const float d = std::min(segment_distance(c, {3, 2}, {17, 17}), segment_distance(c, {17, 17}, {3, 32}));
            const int e = std::min(255, int(255 - 110.0f * float(j) / 34.0f));
            // Up to 1.6 pixels from the line the alpha is 230, at 2.1 about half of that, and from
            // 2.6 on it is 0, which gives a soft edge.
            const int alpha = std::min(255, int(230 * std::clamp(2.6f - d, 0.0f, 1.0f)));
            std::uint8_t* p = &px[std::size_t((j * W + i) * 4)];
            p[0] = p[1] = std::uint8_t(e);
            p[2] = std::uint8_t(std::min(e + 8, 255));
            p[3] = std::uint8_t(alpha);
        }
    return px;
}

void chevron(Commands commands, ResMut<engine::asset::Assets<engine::render::Image>> images) {
    const std::vector<std::uint8_t> px = chevron_pixels();
    // The size must match W and H in chevron_pixels. If no image comes of it, the Chevron resource
    // is not inserted.
    auto image = engine::render::Image::from_rgba(20, 34, px);
    if (!image) return;
    commands.insert_resource(Chevron{images->add(std::move(*image))});
}

// [SECTION] Picking a figure

void pick_char(Res<engine::input::ButtonInput<input::MouseButton>> mouse, Res<Time> time, FigureView view,
               ResMut<Front> front, Local<LastClick> last, std::optional<Res<online::Server>> server) {
    if (!mouse->just_pressed(input::MouseButton::Left)) return;
    const Front& r = front.read();
    if (r.deleting.kind != DeleteStep::Kind::None || r.create_open || r.menu_open) return;
    for (auto i : view.ui)
        if (i != eui::Interaction::None) return;
    if (!view.window) return;
    const auto cursor = (*view.window)->cursor_position();
    if (!cursor) return;
    // Window pixels per unit of a screen 480 high: a window 960 high gives 2.
    const float s = (*view.window)->resolution.height() / 480.0f;

    std::vector<Seen> seen;
    for (auto [cam, at] : view.cams) {
        const glm::vec2 size = cam.logical_viewport_size();
        for (auto [who, where] : view.figures) {
            auto p = engine::render::world_to_viewport(cam.computed_projection, at.matrix, size, where.translation());
            if (p) seen.push_back({who.slot, p->x, p->y});
        }
        // The first camera is enough; another would add the same figures a second time at other
        // places.
        break;
    }
    const float now = time->elapsed_secs();
    if (auto slot = hit_figure(seen, cursor->x, cursor->y, s)) {
        // A second click on the same slot within 0.4 s enters with it. The test has to come before
        // last is updated, or any click would count as the second.
        if (last->slot == slot && now - last->time < 0.4f) select(*front, line_of(server));
        last->time = now;
        last->slot = slot;
        // A click on the figure already chosen changes nothing, so Front is not marked dirty for
        // it.
        if (*slot == front.read().picked && front.read().chosen) return;
        front->picked = *slot;
        front->chosen = true;
        front->dirty = true;
        engine::log::info("login: picked slot {}", *slot);
        return;
    }
    const float vy = cursor->y / s;
    // Clicking empty space drops the choice only between 178 and 412 of the 480 units. In a window
    // 960 high, a click at y = 300 is at 150 and keeps it.
    if (front.read().chosen && vy >= 178 && vy < 412) {
        front->chosen = false;
        front->dirty = true;
        engine::log::info("login: picked nothing");
    }
}

}  // namespace login

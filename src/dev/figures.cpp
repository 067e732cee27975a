// The figure viewer: monsters, player-shaped NPCs and a class figure posed on a plain
// background, under one camera or one camera per grid cell. Driven by VORN_VIEW_MONSTER,
// VORN_VIEW_CLASS and the VORN_VIEW_* settings; everything is spawned once at start.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "actors/rules.hpp"
#include "dev/script.hpp"
#include "dev/viewer.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "monsters/look.hpp"
#include "monsters/worn_gear.hpp"
#include "actors/outfit.hpp"
#include "vocab/player/outfit.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/stance.hpp"
#include "player/wear.hpp"
#include "showcase/gear.hpp"

namespace dev {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr float HALF_FOV = 0.2661627f;  // half the vertical field of view of every figure camera
constexpr float CELL_APART = 8000.0f;   // figures with cells of their own stand this far apart

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A finite 32-bit number from text.
std::optional<float> number(std::string_view text) {
    return finite_float(text);
}

// A numeric setting: none when unset; a value that is no number counts as unset (the switch
// check at start says so).
std::optional<float> setting(const char* name) {
    const auto v = var(name);
    if (!v) return std::nullopt;
    return number(trim(*v));
}

std::string worn_text(const net::WornSet& look) {
    std::string out;
    for (const auto& w : look)
        if (w) out += fmt::format("{}{}/{}+{}", out.empty() ? "" : " ", w->group, w->index, w->level);
    return out;
}

struct Settings {
    std::string action = "idle";
    std::optional<float> frame, cycle;
    glm::quat yaw{1, 0, 0, 0};
    std::optional<std::uint32_t> cols;
    float gap = 220, zoom = 1300, lift = 0;
    std::optional<float> pitch;
    engine::render::Color chroma = engine::render::Color::srgb(1, 0, 1, 1);
    std::uint32_t seed = 1;
};

Settings read_settings(bool monsters) {
    Settings s;
    if (auto a = var("VORN_VIEW_ACTION")) s.action = *a;
    s.frame = setting("VORN_VIEW_FRAME");
    if (auto c = setting("VORN_VIEW_CYCLE"); c && *c > 0) s.cycle = c;
    s.yaw = glm::angleAxis(glm::radians(setting("VORN_VIEW_YAW").value_or(0.0f)), glm::vec3(0, 0, 1));
    if (auto c = setting("VORN_VIEW_COLS"); c && monsters)
        s.cols = std::uint32_t(std::clamp(std::trunc(*c), 1.0f, 1024.0f));
    s.gap = setting("VORN_VIEW_GAP").value_or(220.0f);
    s.zoom = setting("VORN_VIEW_ZOOM").value_or(1300.0f);
    s.lift = setting("VORN_VIEW_LIFT").value_or(0.0f);
    s.pitch = setting("VORN_VIEW_PITCH");
    if (auto c = var("VORN_VIEW_CHROMA")) {
        std::vector<float> rgb;
        bool good = true;
        for (std::string_view rest = *c;;) {
            const std::size_t cut = rest.find(',');
            if (auto f = number(trim(rest.substr(0, cut)))) rgb.push_back(*f);
            else good = false;
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
        if (good && rgb.size() == 3) s.chroma = engine::render::Color::srgb(rgb[0], rgb[1], rgb[2], 1);
        else engine::log::warn("VORN_VIEW_CHROMA: \"{}\" is not three numbers, magenta is used", *c);
    }
    if (auto seed = setting("VORN_VIEW_SEED"))
        s.seed = std::uint32_t(std::clamp(double(*seed), 0.0, double(std::numeric_limits<std::uint32_t>::max()))) | 1u;
    return s;
}

// Keys one pass of an action plays (less one when locked), at least 0.
std::size_t frames_of(const vorn::Bmd& bmd, std::size_t action) {
    if (action >= bmd.actions.size()) return 0;
    const auto& a = bmd.actions[action];
    const std::size_t keys = std::size_t(std::max(0, int(a.keys)));
    return a.lock && keys > 0 ? keys - 1 : keys;
}

// The action of a stance name with the speed the monster's action set gives it.
player::Act stance(std::uint16_t kind, std::string_view model, std::string_view name) {
    const actors::ActionSet set = actors::acts_of(kind, model);
    const std::uint64_t action = actors::monster_stance(kind, model, name);
    for (const player::Act& a : {set.attack, set.walk, set.run, set.idle, set.die})
        if (a.action == action) return a;
    return {action, set.idle.speed};
}

// The action an ordinary monster plays for the action text.
player::Act monster_action(std::uint16_t kind, std::string_view model, const vorn::Bmd& bmd, std::string_view text) {
    if (text == "idle") {
        const player::Act idle = stance(kind, model, "idle");
        return frames_of(bmd, std::size_t(idle.action)) > 1 ? idle : stance(kind, model, "walk");
    }
    if (auto n = whole(text, 0xFFFF); n && *n < bmd.actions.size()) return {*n, stance(kind, model, "attack").speed};
    return stance(kind, model, text);
}

// Starts the action on the figure; a frame stops it there, else a cycle sets its pace.
void start(assets::Animated& anim, player::Act act, const Settings& s, bool cycles) {
    anim.change_action(std::size_t(act.action), act.speed, true);
    if (s.frame) {
        anim.speed = 0;
        anim.frame = *s.frame;
    } else if (cycles && s.cycle) {
        const std::size_t frames = anim.model ? frames_of(*anim.model, anim.action) : 0;
        anim.speed = float(std::max<std::size_t>(frames, 1)) / (*s.cycle / 1000.0f);
    }
}

struct Record {
    glm::vec3 at{0}, lo{0}, hi{0};
};

// The box of the figure's drawn parts over eight poses of the action; none without a vertex.
std::optional<std::pair<glm::vec3, glm::vec3>> figure_box(const assets::Animated& anim, std::size_t action) {
    if (!anim.model) return std::nullopt;
    const vorn::Bmd& body = *anim.model;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    const float frames = float(frames_of(body, action));
    for (int k = 0; k < 8; ++k) {
        const float frame = frames * float(k) / 8.0f;
        const auto bones = body.pose_bent(std::nullopt, action, std::nullopt, {}, frame);
        for (const assets::PartMeshes& pm : anim.parts) {
            if (!pm.part.model) continue;
            const auto posed = pm.part.posed(bones, action, frame);
            for (const vorn::BmdMesh& mesh : pm.part.model->meshes)
                for (const glm::vec3& p : vorn::skin(mesh, posed).positions) {
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
        }
    }
    if (!(lo.x <= hi.x)) return std::nullopt;
    return std::pair{lo, hi};
}

Transform figure_camera(glm::vec3 target, float distance, const Settings& s) {
    if (s.pitch) {
        const float p = glm::radians(*s.pitch), c = distance * std::cos(p) * std::numbers::sqrt2_v<float> / 2;
        return Transform::from_translation(target + glm::vec3(c, -c, distance * std::sin(p)))
            .looking_at(target, glm::vec3(0, 0, 1));
    }
    return player::cam_at(target, -std::numbers::pi_v<float> / 4, distance);
}

void spawn_camera(Commands& commands, const Settings& s, Transform at, std::int32_t order,
                  std::optional<engine::render::Viewport> viewport) {
    engine::render::Camera cam;
    cam.order = order;
    cam.viewport = viewport;
    cam.clear_color = engine::render::ClearColorConfig::custom(s.chroma);
    engine::render::Perspective lens;
    lens.fov_y = 2 * HALF_FOV;
    lens.near = 20;
    lens.far = 3500;
    commands.spawn(std::move(cam), engine::render::Camera3d{}, engine::render::Projection{lens}, at,
                   engine::render::Visibility::Inherited, ViewCam{});
}

}  // namespace

std::vector<FigureEntry> figure_entries(std::string_view list, bool cells, float gap) {
    std::vector<std::string_view> pieces;
    for (std::string_view rest = list;;) {
        const std::size_t cut = rest.find(',');
        if (auto p = trim(rest.substr(0, cut)); !p.empty()) pieces.push_back(p);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    std::vector<FigureEntry> out;
    const float n = float(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view p = pieces[i];
        FigureEntry e;
        if (const std::size_t at = p.find('@'); at != std::string_view::npos) {
            e.number = std::string(p.substr(0, at));
            std::vector<float> xy;
            for (std::string_view rest = p.substr(at + 1);;) {
                const std::size_t cut = rest.find(':');
                if (auto f = number(rest.substr(0, cut))) xy.push_back(*f);
                if (cut == std::string_view::npos) break;
                rest.remove_prefix(cut + 1);
            }
            if (!xy.empty()) e.at = {xy[0], xy.size() > 1 ? xy[1] : 0.0f};
        } else {
            e.number = std::string(p);
            e.at = {cells ? float(i) * CELL_APART : gap * (float(i) - (n - 1) / 2), 0};
        }
        out.push_back(std::move(e));
    }
    return out;
}

namespace {

// A monster of the list with what draws it.
struct Monster {
    std::uint16_t kind = 0;     // the number asked for
    std::uint16_t look_no = 0;  // the look it is drawn with
    monsters::Look look;
    std::shared_ptr<const vorn::Bmd> bmd;
};

// The monster an entry names; none, with a warning, when it names no monster that can be drawn.
std::optional<Monster> monster_of(const FigureEntry& entry, assets::Loader& loader) {
    const auto number = whole(entry.number, 0xFFFF);
    if (!number) {
        engine::log::warn("VORN_VIEW_MONSTER: {} is no monster number", entry.number);
        return std::nullopt;
    }
    Monster m;
    m.kind = std::uint16_t(*number);
    m.look_no = m.kind == 730 ? 150 : m.kind == 731 ? 151 : m.kind;
    const auto look = monsters::look(m.look_no);
    if (!look) {
        engine::log::warn("VORN_VIEW_MONSTER: no look for monster {}", m.look_no);
        return std::nullopt;
    }
    m.look = *look;
    const auto bmd = loader.bmd(look->model);
    if (!bmd) {
        engine::log::warn("VORN_VIEW_MONSTER: can't read {}", look->model);
        return std::nullopt;
    }
    m.bmd = *bmd;
    return m;
}

// A player-shaped monster's action for the action text: its idle only when that moves.
player::Act dressed_action(const Monster& m, const monsters::NpcGear& gear, const std::optional<assets::Animated>& anim,
                           std::string_view text) {
    const bool own = m.look_no == 229;
    const player::Stance st = player::stance_on(0, 1, gear.worn, own, own);
    engine::log::info("VORN_VIEW_MONSTER {} {}: dressed in {}", m.kind, m.look.name, worn_text(gear.worn));
    const bool idle_plays = anim && anim->model && frames_of(*anim->model, std::size_t(st.idle.action)) > 1;
    if (text == "walk") return st.walk;
    if (text == "attack") return st.attack;
    return text == "idle" && !idle_plays ? st.walk : st.idle;
}

// Spawns the entry's monster posed at its place; the record that frames it, none when it could
// not be built.
std::optional<Record> spawn_monster(Commands& commands, assets::Loader& loader, const FigureEntry& entry,
                                    const Settings& s) {
    const auto m = monster_of(entry, loader);
    if (!m) return std::nullopt;
    const glm::vec3 at(entry.at, 0);
    const auto gear = monsters::npc_gear(m->look_no);
    const float scale = gear ? gear->scale : m->look.scale;
    Transform place = Transform::from_translation(at);
    place.rotation = s.yaw;
    place.scale = glm::vec3(scale);
    const Entity e =
        commands.spawn(place, engine::render::Visibility::Inherited, assets::GroundLight{glm::vec3(1.0f)}).id();
    std::optional<assets::Animated> anim;
    player::Act act;
    if (gear) {
        anim = actors::outfit(commands, loader, e, 1, 1, gear->worn, m->look_no == 229);
        act = dressed_action(*m, *gear, anim, s.action);
    } else {
        anim = loader.skinned_parts(commands, e, m->bmd, loader.monster_parts(m->look_no));
        act = monster_action(m->look_no, m->look.model, *m->bmd, s.action);
    }
    if (!anim) {
        engine::log::warn("VORN_VIEW_MONSTER {}: the figure could not be built", m->kind);
        return std::nullopt;
    }
    start(*anim, act, s, true);
    const std::size_t action = std::size_t(act.action);
    const vorn::Bmd& posed = anim->model ? *anim->model : *m->bmd;
    engine::log::info("VORN_VIEW_MONSTER {} {}: {} action {} of {} frames at {} keyframes/s, scale {}", m->kind,
                      m->look.name, s.action, action, std::max<std::size_t>(frames_of(posed, action), 1), act.speed,
                      scale);
    // Player-shaped figures are dressed in parts of their own: a standing box frames them.
    auto box = gear ? std::nullopt : figure_box(*anim, action);
    const auto [lo, hi] = box.value_or(std::pair{glm::vec3(-60, -60, 0), glm::vec3(60, 60, 130)});
    commands.entity(e).insert(std::move(*anim));
    return Record{at, lo * scale, hi * scale};
}

// Gear whose model the data folder lacks is left off the figure (a sample folder holds few
// sets): said once, so a bare or empty figure is not taken for a fault of the viewer.
void say_missing_parts(assets::Loader& loader, std::uint32_t c, const net::WornSet& gear) {
    const auto loads = [&loader](const std::string& path) { return loader.bmd(path).has_value(); };
    std::string missing;
    for (const player::PartPlan& p : player::dress_plan(loads, c, 1, gear, false))
        if (!loads(p.path)) missing += (missing.empty() ? "" : ", ") + p.path;
    if (!missing.empty()) engine::log::warn("VORN_VIEW_CLASS {}: no model for {}; not shown", c, missing);
}

// The class figure at the origin.
void spawn_class_figure(Commands& commands, assets::Loader& loader, std::uint32_t c, const Settings& s) {
    // The showcase's random gear for the seed, with VORN_WEAR over it.
    std::uint32_t rng = s.seed;
    net::WornSet gear = showcase::gear(c, rng);
    if (auto wear = var("VORN_WEAR")) player::dev_wear(gear, *wear);
    engine::log::info("VORN_VIEW_CLASS {} seed {}: {}", c, s.seed, worn_text(gear));
    Transform place;
    place.rotation = s.yaw;
    const Entity e =
        commands.spawn(place, engine::render::Visibility::Inherited, assets::GroundLight{glm::vec3(1.2f)}).id();
    const player::Stance st = player::stance_at(c, gear, false, false);
    if (auto anim = actors::outfit(commands, loader, e, c, 1, gear, false)) {
        say_missing_parts(loader, c, gear);
        start(*anim, s.action == "walk" ? st.walk : st.idle, s, false);
        commands.entity(e).insert(std::move(*anim));
    } else {
        engine::log::warn("VORN_VIEW_CLASS {}: the figure could not be built", c);
    }
}

// The class VORN_VIEW_CLASS asks for, 1 to 5; anything else is logged and gives none.
std::optional<std::uint32_t> class_asked() {
    const auto class_ = var("VORN_VIEW_CLASS").and_then([](const std::string& v) { return whole(trim(v), 0xFFFFFFFF); });
    if (class_ && *class_ >= 1 && *class_ <= 5) return std::uint32_t(*class_);
    if (class_) engine::log::warn("VORN_VIEW_CLASS: {} is no class from 1 to 5", *class_);
    return std::nullopt;
}

// One camera over the middle of every figure.
void one_camera(Commands& commands, const Settings& s, const std::vector<Record>& records) {
    glm::vec3 sum(0);
    for (const Record& r : records) sum += r.at;
    const glm::vec3 target = sum / float(std::max<std::size_t>(records.size(), 1)) + glm::vec3(0, 0, s.lift);
    engine::log::info("VORN_VIEW_* camera at [{}, {}, {}], zoom {}, clear {}", target.x, target.y, target.z, s.zoom,
                      fmt::format("srgb({}, {}, {}, {})", s.chroma.r, s.chroma.g, s.chroma.b, s.chroma.a));
    spawn_camera(commands, s, figure_camera(target, s.zoom, s), 20, std::nullopt);
}

// One camera per figure, each in its cell of a grid of `cols` columns over the window.
void cell_cameras(Commands& commands, const Settings& s, const std::vector<Record>& records, std::uint32_t cols,
                  Query<const engine::window::Window, With<engine::window::PrimaryWindow>>& windows) {
    const std::uint32_t rows = std::max<std::uint32_t>(1, std::uint32_t((records.size() + cols - 1) / cols));
    glm::vec2 size(640, 480);
    for (const engine::window::Window& w : windows)
        size = env::present("VORN_OFFSCREEN") ? glm::vec2(std::trunc(w.width()), std::trunc(w.height()))
                                              : glm::vec2(w.physical_width(), w.physical_height());
    const std::uint32_t cw = std::max<std::uint32_t>(1, std::uint32_t(size.x) / cols);
    const std::uint32_t ch = std::max<std::uint32_t>(1, std::uint32_t(size.y) / rows);
    engine::log::info("VORN_VIEW_COLS {}: {} figures, {} rows, cells {}x{} px", cols, records.size(), rows, cw, ch);
    const float h = std::min(std::atan(float(cw) / float(ch) * std::tan(HALF_FOV)), HALF_FOV);
    for (std::size_t j = 0; j < records.size(); ++j) {
        const Record& r = records[j];
        const glm::vec3 centre = r.at + s.yaw * ((r.lo + r.hi) * 0.5f) + glm::vec3(0, 0, s.lift);
        const float radius = std::max(glm::length(r.hi - r.lo) * 0.5f, 10.0f);
        engine::render::Viewport v;
        v.physical_position = {cw * std::uint32_t(j % cols), ch * std::uint32_t(j / cols)};
        v.physical_size = {cw, ch};
        spawn_camera(commands, s, figure_camera(centre, radius / std::sin(h) * 1.1f, s), 20 + std::int32_t(j), v);
    }
}

}  // namespace

void view_figures(Commands commands, assets::Loader loader,
                  Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows) {
    const auto list = var("VORN_VIEW_MONSTER");
    const auto class_ = class_asked();
    if (!list && !class_) return;
    const Settings s = read_settings(list.has_value());
    std::vector<Record> records;
    for (const FigureEntry& entry : list ? figure_entries(*list, s.cols.has_value(), s.gap) : std::vector<FigureEntry>{})
        if (auto r = spawn_monster(commands, loader, entry, s)) records.push_back(*r);
    if (class_) {
        spawn_class_figure(commands, loader, *class_, s);
        records.push_back({});
    }
    if (s.cols) cell_cameras(commands, s, records, *s.cols, windows);
    else one_camera(commands, s, records);
    glm::vec2 size(640, 480);
    for (const engine::window::Window& w : windows) size = {w.width(), w.height()};
    keep_interface_aside(commands, loader, size);
}

}  // namespace dev

// Store signs over the heads of players who run a personal store (trade::titles): rebuilt only
// when the wanted signs change, coloured by the pointer, clicked to visit the store, carrying the
// seller's speech instead of a balloon; and pushed apart where they overlap (trade::stack_titles).
#include <algorithm>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"
#include "trade/systems.hpp"

namespace trade {

using namespace engine::ecs;
using engine::ui::Interaction;

namespace {

constexpr float SIGN_SIZE = 10;
constexpr float OVER_HEAD = 220;  // the hero and figures without a label height, as their balloons
// Under the pointer the label and its background swap colours: 250,150,0 on 108,57,41 becomes
// 108,57,41 on 250,150,0. The backgrounds keep alpha 200 in both states.
constexpr Color ROOT = Color::linear8(250, 150, 0), ROOT_HOT = Color::linear8(108, 57, 41);
constexpr Color BACK = Color::linear8(108, 57, 41, 200), BACK_HOT = Color::linear8(250, 150, 0, 200);
constexpr Color NAME = Color::linear8(230, 230, 0), NAME_HOT = Color::linear8(230, 230, 255);
constexpr Color LINES = Color::linear8(255, 255, 255);
constexpr Color SPEECH_NEW = Color::linear8(230, 220, 200);
constexpr std::uint32_t LABEL_TEXT = 1104;

// Joins the rows of all the owner's balloons with single spaces; empty when the owner has none.
// The result is part of the Title that titles() compares, so new or expired speech alone causes a
// rebuild.
std::string said_of(const Balloons& balloons, Entity owner, float now) {
    std::vector<std::string> rows;
    for (auto [b, vis] : balloons)
        if (b.speaker == owner)
            for (std::string_view s : b.said(now)) rows.emplace_back(s);
    std::string out;
    for (const std::string& r : rows) out += (out.empty() ? "" : " ") + r;
    return out;
}

// Gives the wanted and the existing signs one order, so that a different query order does not
// count as a change.
bool by_owner(const Title& a, const Title& b) { return a.owner < b.owner; }

// Counts characters, not bytes. For "ab\ncde" the passes measure 2 and 3, then start is 7, past
// the size of 6, and the loop ends. An empty text takes one pass and gives 0.
std::size_t longest_line(std::string_view t) {
    std::size_t best = 0, start = 0;
    while (start <= t.size()) {
        const std::size_t end = std::min(t.find('\n', start), t.size());
        best = std::max(best, text::char_count(t.substr(start, end - start)));
        start = end + 1;
    }
    return best;
}

// The root holds the label and the spans follow it in spawn order: the name on the same line, then
// title and speech, each opened by its own line break. The root also keeps a copy of the Title,
// which later frames compare and clicks read.
void spawn_sign(Commands& commands, const Title& t, float height, std::string_view hero,
                engine::asset::Handle<engine::asset::Font> bold) {
    const std::string name = t.seller ? t.seller->second : std::string(hero);
    const std::string label = tooltip::gt(LABEL_TEXT);
    const engine::ui::TextFont font{bold, SIGN_SIZE, {}};
    auto root = commands.spawn(engine::ui::Node::absolute(), engine::ui::Text{label}, font, engine::ui::TextColor{ROOT},
                               engine::ui::BackgroundColor{BACK}, engine::ui::Button{}, Interaction::None,
                               hud::WorldText::over(t.owner, height, {0, 0}, SIGN_SIZE), t);
    const std::string cut = cut_title(t.title);
    root.with_child(engine::ui::TextSpan{name}, font, engine::ui::TextColor{NAME});
    root.with_child(engine::ui::TextSpan{"\n" + cut}, engine::ui::TextFont{bold, SIGN_SIZE, {}}, engine::ui::TextColor{LINES},
                    TitleLines{});
    if (!t.said.empty()) {
        // Speech wraps to the widest line already in the sign: a label of 6, a name of 8 and a
        // longest title line of 10 give 14.
        const std::size_t w = std::max(text::char_count(label) + text::char_count(name), longest_line(cut));
        // This colour lasts until the first recolour() pass, which gives all TitleLines spans the
        // LINES colour.
        root.with_child(engine::ui::TextSpan{"\n" + wrap_say(t.said, w)}, engine::ui::TextFont{bold, SIGN_SIZE, {}},
                        engine::ui::TextColor{SPEECH_NEW}, TitleLines{});
    }
}

}  // namespace

namespace {

// The signs wanted this frame: the stores of players in view and the hero's open store, each
// with its owner's speech.
std::vector<Title> wanted_titles(TitleSources& in) {
    const Store& store = *in.store;
    const float now = now_of(in.clock);
    std::vector<Title> wanted;
    if (!store.show_titles) return wanted;
    for (auto [e, a, label] : in.actors) {
        const auto it = store.titles.find(a.id);
        // A title on record is not enough: the actor must also have a look and be alive.
        if (it == store.titles.end() || !a.look || a.dead) continue;
        wanted.push_back(Title{e, std::pair{a.id, a.name}, it->second, said_of(in.balloons, e, now)});
    }
    // The hero's sign takes the own store's title and has no seller, which is why a press on it
    // sends nothing.
    if (store.is_open)
        for (Entity e : in.hero) wanted.push_back(Title{e, std::nullopt, store.title, said_of(in.balloons, e, now)});
    return wanted;
}

// A sign carries its owner's speech, so the owner's balloon hides.
void hide_balloons(Balloons& balloons, const std::vector<Title>& wanted) {
    for (auto [b, vis] : balloons) {
        const bool hide = std::ranges::any_of(wanted, [&](const Title& t) { return t.owner == b.speaker; });
        // Inherited hands visibility back to the parent, so a balloon returns once its speaker has
        // no sign.
        const auto v = hide ? engine::render::Visibility::Hidden : engine::render::Visibility::Inherited;
        if (vis.read() != v) *vis = v;
    }
}

// The signs' colours under the pointer.
void recolour(TitleSigns& out) {
    for (auto [e, t, inter, colour, back, font, children] : out.signs) {
        const bool hot = inter == Interaction::Pressed || inter == Interaction::Hovered;
        const Color rc = hot ? ROOT_HOT : ROOT, bc = hot ? BACK_HOT : BACK;
        if (colour.read().color != rc) colour->color = rc;
        if (back.read().color != bc) back->color = bc;
        if (!children) continue;
        for (const Entity child : *children) {
            auto span = out.spans.try_get(child);
            if (!span) continue;
            auto& [sc, sf, lines] = *span;
            // The spans follow the root's font size, so a change made to the root reaches the
            // whole sign.
            if (sf.read().font_size != font.read().font_size) sf->font_size = font.read().font_size;
            const Color want = lines ? LINES : hot ? NAME_HOT : NAME;
            if (sc.read().color != want) sc->color = want;
        }
    }
}

}  // namespace

// Clicks are handled first, while the pressed signs still exist. Balloons are updated before the
// early return, so they follow the wanted list even when no sign changes.
void titles(TitleSources in, TitleSigns out) {
    for (auto [state, t] : out.clicks)
        if (state == Interaction::Pressed && t.seller)
            out.social.write(social::Social{social::Social::Buy{t.seller->first, t.seller->second}});
    std::vector<Title> wanted = wanted_titles(in);
    hide_balloons(in.balloons, wanted);
    std::vector<Title> existing;
    for (auto [e, t, i, c, bg, f, ch] : out.signs) existing.push_back(t);
    std::ranges::sort(wanted, by_owner);
    std::ranges::sort(existing, by_owner);
    // The comparison covers owner, seller, title and speech. One difference rebuilds all signs;
    // the new ones start in their plain colours and are recoloured from a later run on.
    if (wanted == existing) return recolour(out);
    const std::size_t speaking = std::ranges::count_if(wanted, [](const Title& t) { return !t.said.empty(); });
    engine::log::info("trade: titles drawn {}, {} speaking under their title", wanted.size(), speaking);
    for (auto [e, t, i, c, bg, f, ch] : out.signs) out.commands.entity(e).despawn();
    const std::string_view name = in.stats ? std::string_view((*in.stats)->name) : std::string_view();
    const auto bold = out.bold ? (*out.bold)->font : engine::asset::Handle<engine::asset::Font>{};
    for (const Title& t : wanted) {
        // Over the head, where the owner's name tag and balloons float.
        const auto owner = in.actors.try_get(t.owner);
        const float height = owner && std::get<2>(*owner) ? std::get<2>(*owner)->height : OVER_HEAD;
        spawn_sign(out.commands, t, height, name, bold);
    }
}

// Only box i moves, and only through its lift; base stays fixed. Touching edges do not overlap.
void stack(std::vector<SignBox>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = 0; j < boxes.size(); ++j) {
            if (i == j) continue;
            SignBox& a = boxes[i];
            const SignBox& b = boxes[j];
            const bool across = b.x < a.x + a.w && a.x < b.x + b.w;
            const bool down = a.top() < b.top() + b.h && a.top() + a.h > b.top();
            if (!across || !down) continue;
            // Box a goes below b when its bottom reaches b's middle, otherwise above. With both
            // heights 20 and b's top at 110, a top of 100 gives a bottom of 120, so a moves to
            // 130; a top of 95 gives 115, so a moves to 90.
            const float top = a.top() + a.h >= b.top() + b.h / 2 ? b.top() + b.h : b.top() - a.h;
            a.lift = top - a.base;
        }
}

void stack_titles(PrimaryWindow window, std::optional<Res<hud::Display>> display, Stacked signs) {
    const engine::window::Window* w = nullptr;
    for (const engine::window::Window& win : window) w = &win;
    if (!w || !display) return;
    const float s = hud::scale(*w, **display).scale;
    // The scale is a divisor below, so zero must not get past here.
    if (s <= 0) return;
    std::vector<SignBox> boxes;
    for (auto [node, computed, text] : signs) {
        if (node.left.kind != engine::ui::Val::Kind::Px || node.top.kind != engine::ui::Val::Kind::Px) continue;
        const float sf = computed.scale_factor > 0 ? computed.scale_factor : 1;
        // Taking the current lift out of the node's top gives a base that does not drift from
        // frame to frame. With s = 2, offset 4 and top 300, lift is 40 and base 260; an unmoved
        // box converts back to 40 / 2 - 16 = 4.
        const float lift = s * (text.read().offset.y + 16);
        boxes.push_back({node.left.value, computed.size.x / sf, computed.size.y / sf, node.top.value - lift, lift});
    }
    stack(boxes);
    std::size_t i = 0;
    for (auto [node, computed, text] : signs) {
        // Must skip the same nodes as the first loop, or i would pair signs with the wrong boxes.
        if (node.left.kind != engine::ui::Val::Kind::Px || node.top.kind != engine::ui::Val::Kind::Px) continue;
        const float offset = boxes[i++].lift / s - 16;
        // The tolerance keeps float rounding in the round trip from causing a write each frame.
        if (std::abs(text.read().offset.y - offset) > 0.001f) text->offset.y = offset;
    }
}

}  // namespace trade

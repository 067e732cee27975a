// The column in the upper-left corner: hud::summon_life learns which creatures in view the hero
// summoned; hud::arrow_count shows the ammunition line and the pet, raven and summon frames
// with their life; hud::raven_mode puts the raven's command button beside its frame.
#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "hud/extras.hpp"
#include "i18n/i18n.hpp"
#include "monsters/look.hpp"
#include "net/event.hpp"
#include "net/ids.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "ui/ui.hpp"
#include "vorn/files.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;
namespace log = engine::log;
using engine::render::Color;

namespace {

using net::HERO_ID;
// Values of Stats::class_; ammo_line and pet_lines use them to decide whose lines appear.
constexpr std::uint8_t ELF = 3, LORD = 5;
// In virtual units. 57 is the width column_line gives a frame (2 to 59), and 49 leaves 4 on each
// side of the bar.
constexpr float FRAME_WIDTH = 57, BAR_WIDTH = 49;

// Returns nullopt for a kind without a look. An empty optional equals no name, so paired_name is
// then false for that kind instead of matching by accident.
std::optional<std::string_view> kind_name(std::uint16_t kind) {
    if (auto l = monsters::look(kind)) return l->name;
    return std::nullopt;
}

// The two kinds a summoner may keep side by side.
bool paired_name(std::string_view name) { return name == kind_name(760) || name == kind_name(761); }

std::string list_text(const Summon& s) {
    std::string out = "[";
    for (const auto& [id, name] : s.list) {
        if (out.size() > 1) out += ", ";
        out += fmt::format("({}, {})", id, text::debug(name));
    }
    return out + "]";
}

bool is_kind(const items::Item* it, std::uint8_t group, std::uint16_t number) {
    return it && it->group == group && it->number == number;
}

// Null for an empty slot. The pointer leads into the inventory's own map, so it must not be kept
// past a change of the inventory.
const items::Item* at(const inventory::Inventory& inv, std::uint8_t slot) {
    const auto it = inv.items.find(slot);
    return it == inv.items.end() ? nullptr : &it->second;
}

// Writes only on a difference, so that unchanged components are not marked as changed.
template <class T>
void set(Mut<T>& m, const T& want) {
    if (!(m.read() == want)) *m = want;
}

// Switches display, the half that belongs to the owning system; Visibility stays with show_hud.
void show(Mut<eui::Node>& node, bool on) {
    const eui::Display want = on ? eui::Display::Flex : eui::Display::None;
    if (node.read().display != want) node->display = want;
}

}  // namespace

// [SECTION] Summons

void add_summon(Summon& s, std::uint16_t id, std::string name) {
    // The list holds at most two summons, and two only when they are the two different paired
    // kinds. With one of them listed, the other joins it; the same kind again replaces it. Any
    // other name, or a list already holding two, starts the list anew with the newcomer alone.
    if (paired_name(name) && s.list.size() < 2) {
        // Drops an entry with the same id first, so a repeated message cannot list one creature
        // twice.
        std::erase_if(s.list, [&](const auto& e) { return e.first == id; });
        const bool keep = s.list.size() == 1 && s.list[0].second != name && paired_name(s.list[0].second);
        if (!keep) s.list.clear();
    } else {
        s.list.clear();
    }
    s.list.emplace_back(id, std::move(name));
}

void summon_life(MessageReader<online::NetEvent> events, Res<Stats> stats, ResMut<Summon> summon) {
    for (const online::NetEvent& ne : events.read()) {
        const net::Event& e = ne.event;
        if (const auto* raw = std::get_if<net::Event::Raw>(&e)) {
            const auto& f = raw->frame;
            // Only logs; summon_of still gets the same frame below. The size is tested first
            // because f[3] and f[4] are read after it.
            if (f.size() >= 5 && f.size() < 24 && f[0] == 0xC2 && f[3] == 0x1F && f[4] != 0)
                log::info("hud: summon frame too short, dropped: {}", text::debug(std::span<const std::uint8_t>(f)));
            if (auto got = summon_of(f, stats->name)) {
                const auto [id, kind] = *got;
                std::string name(kind_name(kind).value_or(i18n::tr("hud.summon")));
                // Works on a copy and assigns it whole, as the removals below do.
                Summon next = summon.read();
                add_summon(next, id, name);
                *summon = std::move(next);
                log::info("hud: our summon is {} ({}); ours now {}", id, name, list_text(summon.read()));
            }
            continue;
        }
        // With no summons nothing below can remove any, so the copy is spared.
        if (summon.read().list.empty()) continue;
        Summon next = summon.read();
        if (const auto* left = std::get_if<net::Event::LeftView>(&e)) {
            std::erase_if(next.list, [&](const auto& s) { return std::ranges::find(left->ids, s.first) != left->ids.end(); });
        } else if (const auto* d = std::get_if<net::Event::Death>(&e); d && d->victim) {
            std::erase_if(next.list, [&](const auto& s) { return s.first == *d->victim; });
        } else if (const auto* m = std::get_if<net::Event::Moved>(&e); m && !m->who) {
            // A teleport of the hero (a C3 1C 0F always counts) leaves the summons behind.
            if (m->map || m->x != 0 || m->y != 0) next.list.clear();
        }
        // Most events concern other creatures. Leaving here keeps the summon resource unmarked,
        // and arrow_count does not rebuild the column for nothing.
        if (next == summon.read()) continue;
        log::info("hud: summon {} gone, {} left", list_text(summon.read()), list_text(next));
        *summon = std::move(next);
    }
}

// [SECTION] The column's lines

std::optional<std::string> ammo_line(const Stats& s, const inventory::Inventory& inv) {
    if (s.class_ != ELF) return std::nullopt;
    // Slot 1 is the left hand and slot 0 the right. A bow is looked for in the left and its arrows
    // in the right, a crossbow the other way round.
    const items::Item* left = at(inv, 1);
    const items::Item* right = at(inv, 0);
    // Both ends of each range are included, so {17, 17} matches a single number.
    const auto in = [](std::uint16_t n, std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> ranges) {
        for (auto [a, b] : ranges)
            if (n >= a && n <= b) return true;
        return false;
    };
    std::uint16_t ammo = 0;
    std::uint8_t slot = 0;
    std::uint32_t text = 0;
    if (left && left->group == 4 && in(left->number, {{0, 6}, {17, 17}, {20, 24}})) {
        ammo = 15, slot = 0, text = 351;  // arrows for a bow
    } else if (right && right->group == 4 && in(right->number, {{8, 14}, {16, 16}, {18, 19}})) {
        ammo = 7, slot = 1, text = 352;  // bolts for a crossbow
    } else {
        return std::nullopt;
    }
    // Counts items in slots 12 to 203, not the pieces in them; the pieces of the held item are its
    // durability. Held arrows with durability 120 and two more items in the bag give 120 and 2.
    std::uint32_t n = 0;
    for (const auto& [sl, item] : inv.items)
        if (sl >= 12 && sl <= 203 && item.group == 4 && item.number == ammo) ++n;
    const items::Item* held = at(inv, slot);
    const bool holds = is_kind(held, 4, ammo);
    // With spares but nothing held the line still appears, with 0 as its first number.
    if (!holds && n == 0) return std::nullopt;
    return tooltip::fmt(text, holds ? held->durability : 0, n);
}

// The order is the pet, then the raven or the summons. A hero has one class, so the longest list
// is a pet and two summons, which is what the three frames built in corner_lines can hold.
std::vector<PetLine> pet_lines(const Stats& s, const inventory::Inventory& inv, const Summon& summon, const TargetHealth& health) {
    struct PetKind {
        std::uint16_t number;
        const char* name;
    };
    // Item numbers within group 13. Anything else worn in slot 8 gives no line.
    constexpr PetKind PETS[] = {{0, "Guardian Angel"}, {1, "Imp"},        {2, "Zizore"},
                                {3, "Vuzeroze"},       {4, "Revi Raraz"}, {37, "Rivida"}};
    std::vector<PetLine> out;
    if (const items::Item* pet = at(inv, 8))
        for (const PetKind& k : PETS)
            if (is_kind(pet, 13, k.number)) {
                out.push_back({k.name, pet->durability, false});
                break;
            }
    // arrow_count finds the raven's line by this exact name, so change both together.
    if (s.class_ == LORD)
        if (const items::Item* raven = at(inv, 1); is_kind(raven, 13, 5)) out.push_back({"Dark Raven", raven->durability, false});
    if (s.class_ == ELF)
        for (const auto& [id, name] : summon.list) {
            // Life not reported yet counts as full. Known life is capped at 250 and scaled to 255:
            // 125 becomes 31875 / 250 = 127. The cap keeps the result within the 8 bits it is cast
            // to.
            const auto known = health.life.find(id);
            const std::uint32_t life =
                known == health.life.end() ? 255 : std::min<std::uint32_t>(known->second, 250) * 255 / 250;
            // A summon at 0 loses its line though it is still in the list; a life of 1 still
            // scales to 1 and stays.
            if (life > 0) out.push_back({name, std::uint8_t(life), true});
        }
    return out;
}

Virt column_line(bool ammo, std::size_t k) {
    const float top = (ammo ? 41.0f : 26.0f) + 24.0f * float(k);
    return {2, top, 59, top + 23};
}

// Equals the bottom of the last column_line: two lines without ammunition give 26 + 48 - 1 = 73,
// the same as 50 + 23. Without lines it is the bottom of the ammunition line, or of the position
// box.
float column_bottom(bool ammo, std::size_t lines) {
    if (lines == 0) return ammo ? 39 : 25;
    return (ammo ? 41.0f : 26.0f) + 24.0f * float(lines) - 1;
}

void arrow_count(ColumnIn in, ColumnOut out, ArrowNodes arrows, PetFrames frames, ColumnParts parts, Local<ColumnLog> log) {
    // Health is watched only while there are summons, since pets and the raven take their life
    // from the item's durability.
    const bool changed = in.stats.is_changed() || (in.inventory && in.inventory->is_changed()) || in.summon.is_changed() ||
                         (!in.summon->list.empty() && in.health.is_changed());
    if (log->ran && !changed) return;
    log->ran = true;
    // Static because `inv` refers to it when there is no inventory resource yet; the lines then
    // come out as for a hero wearing nothing.
    static const inventory::Inventory EMPTY{};
    const inventory::Inventory& inv = in.inventory ? **in.inventory : EMPTY;
    const std::optional<std::string> ammo = ammo_line(*in.stats, inv);
    const std::vector<PetLine> lines = pet_lines(*in.stats, inv, *in.summon, *in.health);

    const CornerBottom bottom{column_bottom(ammo.has_value(), lines.size())};
    if (!(out.bottom.read() == bottom)) *out.bottom = bottom;
    // Stays empty without a raven, which is how raven_mode learns to hide its button.
    RavenFrame raven;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (!lines[k].summoned && lines[k].name == "Dark Raven") raven.rect = column_line(ammo.has_value(), k);
    if (!(out.raven.read() == raven)) *out.raven = raven;

    for (auto [frame, node, virt, scale, children] : frames) {
        const std::size_t k = frame.index;
        show(node, k < lines.size());
        // A frame that is not needed is only hidden. It keeps its old contents, which are
        // rewritten when a line uses it again.
        if (k >= lines.size()) continue;
        const PetLine& line = lines[k];
        set(virt, column_line(ammo.has_value(), k));
        // Shrinks names wider than 51 to fit and never enlarges: a width of 68 gives 0.75. The
        // test for zero avoids a division by it.
        const float w = ui::text_width(line.name, false);
        set(scale, FontScale{w > 0 ? std::min(51 / w, 1.0f) : 1.0f});
        const float fill = float(line.life) * BAR_WIDTH / 255;
        for (Entity kid : children) {
            auto part = parts.try_get(kid);
            if (!part) continue;
            auto& [text, pnode, back, pic, track, bar] = *part;
            if (text && text.read().text != line.name) text->text = line.name;
            // Only the track and the bar are sized here; the shade, the frame picture and the name
            // keep what corner_lines gave them.
            if (!track && !bar) continue;
            eui::Node want = pnode.read();
            want.position_type = eui::PositionType::Absolute;
            // Shares of the frame's width, so the bar scales with it: a margin of 4 out of 57 is
            // about 7 percent.
            want.left = eui::Val::percent((FRAME_WIDTH - BAR_WIDTH) / 2 / FRAME_WIDTH * 100);
            want.top = eui::Val::percent(68);
            want.height = eui::Val::percent(18);
            want.width = eui::Val::percent((track ? BAR_WIDTH : fill) / FRAME_WIDTH * 100);
            set(pnode, want);
            // Summons get flat blue colours for track and bar. Pets and the raven get none, and
            // show the bar's picture instead.
            const Color track_colour = line.summoned ? Color::linear(6 / 255.0f, 12 / 255.0f, 40 / 255.0f, 1) : engine::render::NONE;
            const Color bar_colour = line.summoned ? Color::linear(40 / 255.0f, 110 / 255.0f, 230 / 255.0f, 1) : engine::render::NONE;
            if (back) set(back, eui::BackgroundColor{track ? track_colour : bar_colour});
            if (bar && pic) {
                // The source is cut to the same share as the node, at three pixels per unit, so a
                // half-empty bar shows half the picture instead of the whole one squeezed. Full
                // life gives 49 units and 147 pixels.
                const std::optional<eui::Rect> rect = eui::Rect{{0, 0}, {3 * fill, 9}};
                if (pic.read().rect != rect) pic->rect = rect;
                const Color tint = line.summoned ? engine::render::NONE : engine::render::WHITE;
                if (pic.read().color != tint) pic->color = tint;
            }
        }
    }
    if (log->lines != lines) {
        std::string text = "[";
        for (const PetLine& l : lines) text += fmt::format("{}({}, {})", text.size() > 1 ? ", " : "", text::debug(l.name), l.life);
        log::debug("hud: pet lines {}]", text);
        log->lines = lines;
    }
    for (auto [node, children] : arrows) {
        show(node, ammo.has_value());
        // The text is the only child corner_lines gives the arrow line, hence children[0].
        if (children.empty()) continue;
        if (auto t = parts.try_get(children[0])) {
            auto& text = std::get<0>(*t);
            const std::string want = ammo.value_or("");
            if (text && text.read().text != want) text->text = want;
        }
    }
    if (log->ammo != ammo && (ammo || log->ammo)) log::info("hud: arrow line {}", ammo.value_or(""));
    log->ammo = ammo;
}

// [SECTION] The raven's command button

void raven_mode(std::optional<Res<pet::Pets>> pets, Res<RavenFrame> frame, assets::Loader loader, RavenButtons buttons,
                RavenTips tips, Query<Mut<eui::Text>, Without<Virt>> texts, Local<std::optional<std::pair<std::uint8_t, Virt>>> shown) {
    bool button_on = false;
    std::optional<Virt> button_rect;
    std::uint8_t mode = 0;
    if (frame->rect) {
        // Capped at 3 because the mode picks both a column of the icon picture and one of the
        // texts 1219 to 1222.
        mode = std::min<std::uint8_t>(pets ? (*pets)->raven_mode : 0, 3);
        const std::pair<std::uint8_t, Virt> want{mode, *frame->rect};
        // `shown` is set only after the picture loaded, so the work is repeated only when the mode
        // or the place changes, or when the last load failed.
        if (*shown != want) {
            if (auto tex = loader.load(vorn::data_dir() / "Interface" / "newui_command.OZJ", false)) {
                const Virt r = *frame->rect;
                for (auto [node, virt, pic, _] : buttons) {
                    pic->image = tex->image;
                    // The icons lie side by side, 60 pixels wide: mode 2 takes x 120 to 180.
                    pic->rect = eui::Rect{{60.0f * mode, 0}, {60.0f * mode + 60, 84}};
                    show(node, true);
                    set(virt, Virt{r.right + 2, r.top + 1.5f, r.right + 18, r.top + 21.5f});
                }
                log::info("hud: raven command icon {} ({})", mode, tooltip::gt(1219 + mode));
                *shown = want;
            }
        }
    } else if (*shown) {
        // Clearing `shown` makes the next raven differ from it, even with the same mode and place,
        // so the button is displayed again.
        for (auto [node, virt, pic, _] : buttons) show(node, false);
        shown->reset();
    }
    // The tip follows the mode whose icon is on the button, which after a failed load is not the
    // one just read.
    if (*shown) mode = (*shown)->first;
    for (auto [node, virt, pic, interaction] : buttons) {
        // A hidden button is passed over, so an interaction left on it cannot hold the tip open.
        if (node.read().display == eui::Display::None) continue;
        button_on = interaction != eui::Interaction::None;
        button_rect = virt.read();
    }
    for (auto [node, virt, children] : tips) {
        show(node, button_on);
        if (!button_on || !button_rect) continue;
        const Virt b = *button_rect;
        set(virt, Virt{b.left, b.bottom + 1, b.left + 120, b.bottom + 14});
        const std::string want = tooltip::gt(1219 + mode);
        if (!children.empty())
            if (auto t = texts.try_get(children[0]); t && t->read().text != want) (*t)->text = want;
    }
}

// [SECTION] The position box over wide windows

namespace {

// A window opened in the corner keeps it: the box stays under such a window.
bool corner_taken(const ui::Panes& panes) {
    // Panes with an empty rectangle are ignored; 25 is the bottom of the position box.
    return std::ranges::any_of(panes.entries, [](const ui::Pane& p) {
        const ui::Rect& r = p.rect;
        return r.x1 > r.x0 && r.y1 > r.y0 && r.x0 < POSITION_BOX_END && r.y0 < 25;
    });
}

}  // namespace

void position_over_windows(std::optional<Res<windows::Open>> open, std::optional<Res<ui::Panes>> panes, PositionPieces pieces,
                           Local<bool> lifted) {
    // Empty when no window is docked, and the box then keeps its normal layer.
    const std::optional<float> edge = open ? (*open)->left_edge() : std::nullopt;
    // The two panels run their tab strip along the top edge, right under the box: they stand
    // over it, or the box would hide the left panel's first tab.
    const bool panels = open && (*open)->opt;
    const bool under = edge && !panels && *edge < POSITION_BOX_END && !(panes && corner_taken(**panes));
    if (under != *lifted)
        log::info("hud: the position box stands {} the docked windows from x {:.0f}", under ? "over" : "back under", edge.value_or(640));
    *lifted = under;
    // Docked windows stand with the topmost window of the registry: one step above that.
    const std::int32_t lift = under ? ui::STACK_STEP * std::int32_t((panes ? (*panes)->entries.size() : 0) + 1) : 0;
    // The layer is computed from the fixed depth, not from the current value, so repeated runs do
    // not add up and a lift of 0 restores it. With two panes the lift is three steps, and the
    // readout stays two above its box.
    for (auto [piece, z] : pieces)
        if (z.read().value != piece.depth + lift) z->value = piece.depth + lift;
}

}  // namespace hud

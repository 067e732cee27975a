// The siege windows' frames: each open window shows its NPC's name, what the server has told
// so far and its close button. The full windows build on these frames.
#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "siege/systems.hpp"

namespace siege {

using namespace engine::ecs;

namespace {

constexpr float LINE = 16;

struct Lines {
    ui::Paint& p;
    float x;
    float y = 72;
    void add(std::string_view text) {
        p.text(text, {x + 12, y, 166}, ui::WHITE, ui::LEFT, 6);
        y += LINE;
    }
};

std::string number(std::string_view key, std::string_view name, std::uint64_t n) {
    return i18n::fill(i18n::tr(key), {{name, std::to_string(n)}});
}

void senior(Lines& l, const Siege& s) {
    l.add(number("siege.gates", "n", s.gates.size()));
    l.add(number("siege.statues", "n", s.statues.size()));
    if (!s.taxes) {
        l.add(i18n::tr("siege.taxes_unknown"));
        return;
    }
    l.add(i18n::fill(i18n::tr("siege.taxes"), {{"a", std::to_string(s.taxes->first)}, {"b", std::to_string(s.taxes->second)}}));
    l.add(number("siege.money", "m", s.taxes->money));
}

void guard(Lines& l, const Siege& s) {
    if (!s.status) return;
    l.add(number("siege.period", "n", s.status->state));
    if (!s.status->owner.empty()) l.add(i18n::fill(i18n::tr("siege.owner"), {{"g", s.status->owner}}));
    if (s.registration)
        l.add(number(s.registration->signed_up ? "siege.signed_up" : "siege.not_signed_up", "n", s.registration->marks));
}

void trials(Lines& l, const Siege& s) {
    if (!s.hunt) return;
    l.add(number("siege.fee", "n", s.hunt->price));
    l.add(i18n::tr(s.hunt->open ? "siege.public" : "siege.closed"));
}

}  // namespace

void build(ui::Canvas canvas, std::optional<Res<ui::Panes>> panes, Res<Siege> siege, std::optional<Res<windows::Open>> open) {
    if (!(panes && (*panes).is_changed()) && !siege.is_changed()) return;
    const std::string name = open && (*open)->npc ? (*open)->npc->name : std::string{};
    for (std::string_view id : WINDOWS) {
        ui::Paint p = canvas.paint(id);
        const auto rect = panes ? (*panes)->rect(id) : std::nullopt;
        if (!rect) continue;
        const float x = rect->x0;
        p.frame_on({x, 0, 190, 429}, id == TRIALS ? std::string_view(i18n::tr("siege.trials")) : std::string_view(name));
        Lines l{p, x};
        if (id == SENIOR) senior(l, *siege);
        else if (id == GUARD) guard(l, *siege);
        else trials(l, *siege);
        if (auto close = p.picture_button("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 7))
            p.entity(*close).insert(ui::Close{id}).insert(ui::Clicks{});
    }
}

}  // namespace siege

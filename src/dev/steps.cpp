// Developer steps on the windows and the skills: a store purchase once a shop is open
// (VORN_BUY), a cell put on the pointer (VORN_HOLD) and casts on the hero's summon
// (VORN_CAST_SUMMON), which the skills' own cast carries out.
#include "dev/script.hpp"
#include "dev/steps.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace dev {

using namespace engine::ecs;

// [SECTION] Parsing

std::optional<std::uint8_t> buy_slot(std::string_view text) {
    // The limit of 255 makes the narrowing below lossless: "+7" gives 7, while "256" and "-1" give
    // none.
    auto n = whole(text, 255);
    if (!n) return std::nullopt;
    return std::uint8_t(*n);
}

// "2.5 3, 12" gives 2.5 s, x 3 and y 12. The first space ends the time, so a leading space leaves
// the time empty and the whole text is refused; spaces around either number are trimmed.
std::optional<HoldStep> hold_step(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    auto at = decimal(text.substr(0, space));
    const std::string_view cell = text.substr(space + 1);
    const std::size_t comma = cell.find(',');
    if (!at || comma == std::string_view::npos) return std::nullopt;
    auto x = whole(text::trim(cell.substr(0, comma)), 255), y = whole(text::trim(cell.substr(comma + 1)), 255);
    if (!x || !y) return std::nullopt;
    return HoldStep{float(*at), std::uint8_t(*x), std::uint8_t(*y)};
}

// "10 30 later" gives skill 30 at 10 s. Splitting into words allows several spaces between the two
// numbers.
std::optional<SummonCast> summon_cast(std::string_view entry) {
    const auto w = words(entry);
    if (w.size() < 2) return std::nullopt;
    auto at = decimal(w[0]);
    auto skill = whole(w[1], 0xFFFF);
    if (!at || !skill) return std::nullopt;
    return SummonCast{float(*at), std::uint16_t(*skill)};
}

// [SECTION] Systems

void buy(std::optional<Res<windows::Open>> open, std::optional<Res<online::Server>> server, Local<Once> once) {
    if (!once->load("VORN_BUY") || once->done || !open || !(*open)->shop) return;
    const auto slot = buy_slot(*once->text);
    // Set before the slot and the server line are checked, so an unreadable slot or an absent line
    // uses up the one attempt instead of trying again every frame.
    once->done = true;
    if (!slot) return;
    if (!server || !(*server)->line) {
        engine::log::info("dev: VORN_BUY slot {}: no server line, nothing bought", *slot);
        return;
    }
    engine::log::info("dev: VORN_BUY buys slot {} of {}", *slot, (*open)->shop->title);
    (*server)->line->buy(*slot);
}

void hold(std::optional<Res<engine::time::Time<>>> time, std::optional<ResMut<windows::Open>> open, Local<Once> once) {
    if (!once->load("VORN_HOLD") || once->done || !open) return;
    const auto step = hold_step(*once->text);
    // An unreadable value ends the switch here, before any waiting, since parsing it again would
    // give the same result.
    if (!step) {
        once->done = true;
        return;
    }
    // Leaves done unset, so the step is looked at again next frame until its time has come.
    if (!time || (*time)->elapsed_secs() < step->at) return;
    once->done = true;
    engine::log::info("dev: VORN_HOLD puts cell {},{} on the cursor", step->x, step->y);
    // The windows keep the pointer's item as a grid kind (signed) and a cell.
    if (step->x > 127) {
        engine::log::info("dev: VORN_HOLD: {} is no grid kind, the pointer stays empty", step->x);
        return;
    }
    (*open)->held = windows::Held{std::int8_t(step->x), step->y};
}

// Returns the first match in the query's order. The pointer leads into the actor storage, so use
// it within the same system run and do not keep it.
const actors::Actor* try_own_summon(Query<const actors::Actor>& actors, std::string_view hero) {
    // Without this check an empty hero name would equal the empty owner of any named actor that
    // belongs to nobody.
    if (hero.empty()) return nullptr;
    for (const actors::Actor& a : actors) {
        if (a.name.empty() || a.dead || a.kind == 700 || a.kind == 701) continue;
        // This client keeps a summon's owner apart from its own name.
        if (a.name == hero || a.owner == hero) return &a;
    }
    return nullptr;
}

void cast_summon(std::optional<Res<engine::time::Time<>>> time, std::optional<Res<hud::Stats>> stats,
                 Query<const actors::Actor> actors, std::optional<ResMut<skills::Skills>> skills,
                 Local<SummonCasts> state) {
    Script& script = state->script;
    // Entries run strictly in the written order, at most one a frame: in "10 5; 4 6" the second
    // waits behind the first and comes after 10 s.
    if (!script.load("VORN_CAST_SUMMON") || script.next >= script.steps->size()) return;
    const auto cast = summon_cast((*script.steps)[script.next]);
    if (!cast) {
        ++script.next;
        return;
    }
    if (!time || (*time)->elapsed_secs() < cast->at) return;
    // Moves on before the summon is looked for, so a cast that finds none is dropped and cannot
    // hold up the later entries.
    ++script.next;
    // Without the hero's stats the name is empty, and the search then finds nothing.
    const actors::Actor* summon = try_own_summon(actors, stats ? std::string_view((*stats)->name) : std::string_view());
    if (!summon) {
        engine::log::info("dev: cast {} on summon: no summon of ours in view", cast->skill);
        return;
    }
    engine::log::info("dev: cast {} on summon {}", cast->skill, summon->id);
    if (!skills) return;
    // The same aim goes into the request and into the skills' current aim, so the two agree on the
    // target.
    const skills::Aim aim = skills::Aim::monster(summon->id);
    (*skills)->request = {cast->skill, aim};
    (*skills)->aim = aim;
}

}  // namespace dev

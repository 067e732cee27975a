// Chat from the server: what each chat frame does to the chat state, and the system that
// feeds them in order and builds the speech balloons they ask for.
// Index:
//   [SECTION] Taking frames
//   [SECTION] Balloons
//   [SECTION] The system
#include "chat/receive.hpp"

#include <algorithm>
#include <array>

#include "vocab/actors/actor.hpp"
#include "chat/say.hpp"
#include "vocab/chatwin/rules.hpp"
#include "engine/base/text.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "vocab/online/online.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/hud/world_text.hpp"
#include "vocab/pings/pings.hpp"
#include "vocab/player/player.hpp"
#include "tooltip/texts.hpp"

namespace chat {

using engine::ecs::Entity;

// [SECTION] Taking frames

std::uint32_t balloon_duration(std::string_view text) {
    // Counted in ticks, which spawn turns into seconds at 25 a second: 10 characters give 180
    // ticks, or 7.2 seconds. The cap on the character count keeps the cast and the sum within 32
    // bits, at 2,000,160 at most.
    return 160 + 2 * static_cast<std::uint32_t>(std::min<std::size_t>(text::char_count(text), 1'000'000));
}

namespace {

// A plain, case-sensitive substring search, so a word also matches inside a longer one. An empty
// list matches nothing, but an empty word in the list would match any line.
bool has_word(std::string_view speaker, std::string_view text, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
        return speaker.find(w) != std::string_view::npos || text.find(w) != std::string_view::npos;
    });
}

void take_public(const PublicLine& f, Scene& s, Heard& out) {
    std::string_view text = f.text;
    // Has to come before the prefix tests, because an ordinary party line begins with '~' too and
    // a ping would otherwise land in the log as party talk.
    if (text.starts_with('~') && pings::decode(text.substr(1))) return;  // the pings' own line
    Kind kind = Kind::Normal;
    bool balloon = true, long_line = false;
    if (text.starts_with('~')) {
        kind = Kind::Party, balloon = false, text.remove_prefix(1);
    } else if (text.starts_with("@@")) {
        // Tested before the single '@': in the other order "@@hi" would become a guild line
        // reading "@hi" instead of an alliance line reading "hi".
        kind = Kind::Alliance, balloon = false, text.remove_prefix(2);
    } else if (text.starts_with('#')) {
        long_line = true, text.remove_prefix(1);
    } else if (text.starts_with('@')) {
        kind = Kind::Guild, balloon = false, text.remove_prefix(1);
    }
    // The hero counts as a game master by his mark even when his name is not in the list. The
    // empty check keeps a line without a speaker from matching a hero whose name is not known yet.
    const bool gm = s.gms.has(f.speaker) || (!s.hero.empty() && f.speaker == s.hero && s.hero_marked);
    engine::log::info("chat: {} : {}", f.speaker, f.text);
    // A muted speaker's line is dropped everywhere, his balloon and its sound too.
    if (balloon && chatwin::muted(s.log.muted, f.speaker)) balloon = false;
    if (balloon) {
        if (s.whisper_sound && has_word(f.speaker, text, s.log.filter)) ++out.sounds;
        // A '#' line from an ordinary speaker stays up for the fixed LONG_BALLOON time; from a
        // game master it keeps the game-master look and the time worked out from its length.
        const bool plain_long = long_line && !gm;
        out.balloons.push_back(BalloonAsk{f.speaker, std::nullopt, std::string(text), plain_long ? false : gm,
                                          plain_long ? LONG_BALLOON : balloon_duration(text)});
        // Reached only by lines that get a balloon, so a game master's party, guild or alliance
        // line stays in its own channel.
        kind = gm ? Kind::Gm : Kind::Normal;
    }
    s.log.add_to(kind, f.speaker, {}, text);
}

void take_whisper(const WhisperIn& f, Scene& s, Heard& out) {
    // The block comes first, so a dropped whisper reaches neither the chat log nor the sound
    // count.
    if (s.blocked) {
        engine::log::info("chat: whisper dropped ({})", f.sender);
        return;
    }
    engine::log::info("chat: whisper from {}: {}", f.sender, f.text);
    s.log.add_to(Kind::Whisper, f.sender, {}, f.text);
    // Unlike public lines, a whisper sounds without a look at the filter words; muting is checked
    // here for the sound alone.
    if (s.whisper_sound && !chatwin::muted(s.log.muted, f.sender)) ++out.sounds;
}

// Strips the prefix as often as it is repeated: "[Party] [Party] Bob left" gives "Bob left". The
// result is a view into `text`, so the caller copies it if it has to outlive that string.
std::string_view without_party(std::string_view text) {
    constexpr std::string_view PARTY = "[Party] ";
    while (text.starts_with(PARTY)) text.remove_prefix(PARTY.size());
    return text;
}

void take_notice(const NoticeIn& f, Scene& s) {
    engine::log::info("chat: notice {} {}", f.type, f.text);
    // Type 0 goes to both the chat log and the notice rows, type 1 to the chat log alone, and type
    // 2 to the notice rows alone, wrapped in the NOTICE_TEXT format. Other types leave just the
    // engine log line above.
    switch (f.type) {
        case 0:
            s.log.queue(chatwin::Entry::make(chatwin::Chan::Notice, {}, {}, f.text));
            s.notices.push(f.text, 1);
            break;
        case 1:
            // These lines stop here, before the tests that would put them in the chat box.
            if (f.text.starts_with("#who ")) break;
            if (chatwin::self_defense(f.text)) s.log.system_line(f.text, NOTICE_BLUE);
            else if (chatwin::party_line(f.text)) s.log.system_line(std::string(without_party(f.text)), NOTICE_BLUE);
            else s.log.push(f.text, NOTICE_BLUE);
            break;
        case 2: s.notices.push(tooltip::fmt(NOTICE_TEXT, f.text), 0); break;
        default: break;
    }
}

}  // namespace

// Applies one frame to the scene at once, so a game-master name added or removed here already
// counts for the next public line. Balloons and sounds are only collected in `out`, since making
// them needs the world. The last two branches take the frame type with a name and a `gm` flag; a
// new type without those members would not compile until it gets a branch of its own.
void take(const ChatFrame& frame, Scene& s, Heard& out) {
    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, PublicLine>) take_public(f, s, out);
            else if constexpr (std::is_same_v<F, ObjectSays>)
                out.balloons.push_back(BalloonAsk{{}, f.id, f.text, false, balloon_duration(f.text)});
            else if constexpr (std::is_same_v<F, WhisperIn>) take_whisper(f, s, out);
            else if constexpr (std::is_same_v<F, NoticeIn>) take_notice(f, s);
            else if (f.gm) s.gms.insert(f.name);
            else s.gms.remove(f.name);
        },
        frame);
}

// [SECTION] Balloons

// A balloon row is never wider than this many characters: a long text (unbroken, or more
// than the game's chat line holds) ends in "..." instead of running past the window; the chat
// box keeps the whole line.
constexpr std::size_t BALLOON_ROW_MAX = 48;

std::string balloon_row(std::string_view text) {
    // Counts characters, not bytes. A text of 48 passes unchanged; one of 49 is cut to 45, loses
    // trailing blanks and gets the three dots, so the result is never longer than 48.
    if (text::char_count(text) <= BALLOON_ROW_MAX) return std::string(text);
    return std::string(text::trim_end(text::cut_chars(text, BALLOON_ROW_MAX - 3))) + "...";
}

namespace {

// balloon_row into `out`, which keeps its room.
void balloon_row_into(std::string_view text, std::string& out) {
    // Must cut exactly as balloon_row and shows_row do. If they drifted apart, still_showing would
    // no longer recognise a cut row, and a chattering NPC's balloon would be rebuilt at each
    // repeat.
    if (text::char_count(text) <= BALLOON_ROW_MAX) {
        out.assign(text);
        return;
    }
    out.assign(text::trim_end(text::cut_chars(text, BALLOON_ROW_MAX - 3)));
    out.append("...");
}

}  // namespace

// Gives one or two rows. A text that splits in two fills both and pushes the carried row out; a
// shorter one goes below the carried row, which keeps its own end. Carrying "Hi" until 12 and
// adding "Bye" until 20 gives {"Hi", 12}, {"Bye", 20}. `carried` must not point into `out`, which
// is resized and overwritten before the row is read.
void balloon_rows_into(const Balloon::Row* carried, std::string_view text, float end, std::vector<Balloon::Row>& out) {
    const Halves parts = halves_of(text);
    const std::size_t n = parts.view().size() == 2 ? 2 : carried ? 2 : 1;
    out.resize(n);
    std::size_t at = 0;
    if (parts.view().size() == 2) {
        for (std::string_view p : parts.view()) balloon_row_into(p, out[at].text), out[at++].end = end;
        return;
    }
    if (carried) out[at].text.assign(carried->text), out[at++].end = carried->end;
    balloon_row_into(text, out[at].text);
    out[at].end = end;
}

// The same rows in a vector of their own, for callers without a buffer to reuse.
std::vector<Balloon::Row> balloon_rows(std::optional<Balloon::Row> carried, std::string_view text, float end) {
    std::vector<Balloon::Row> rows;
    balloon_rows_into(carried ? &*carried : nullptr, text, end, rows);
    return rows;
}

Colour row_background(std::uint8_t team) {
    if (team == 1) return colours::GUILD_BACK;
    if (team == 2) return colours::ALLIANCE_BACK;
    return colours::OTHER_BACK;
}

namespace {

// `row` is what balloon_row makes of `part`, a cut one included; checked without copying.
bool shows_row(std::string_view row, std::string_view part) {
    if (text::char_count(part) <= BALLOON_ROW_MAX) return row == part;
    constexpr std::string_view CUT = "...";
    // The ends_with test comes first and guarantees at least three characters, so the subtraction
    // cannot wrap around.
    return row.ends_with(CUT) && row.substr(0, row.size() - CUT.size()) == text::trim_end(text::cut_chars(part, BALLOON_ROW_MAX - 3));
}

}  // namespace

// The newest rows count: a balloon that also carries an older line still shows these words,
// and rebuilding it would carry its own last row again every frame.
bool still_showing(const Balloon& b, std::span<const std::string_view> parts, float now) {
    // An empty text never counts as showing, and a balloon with fewer rows than the text has parts
    // cannot hold it; this also keeps the subtraction below from going under zero.
    if (parts.empty() || b.rows.size() < parts.size()) return false;
    const std::size_t first = b.rows.size() - parts.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Balloon::Row& row = b.rows[first + i];
        // A row must have more than one second left: at 10.0 a row ending at 11.0 no longer
        // counts, so a repeated line renews its balloon shortly before the old one runs out.
        if (!shows_row(row.text, parts[i]) || !(row.end > now + 1.0f)) return false;
    }
    return true;
}

// The hero's name decides at once, even when `hero` is empty and the result is therefore none.
// Otherwise the first living player of that name wins over monsters and NPCs, wherever they stand
// in the list.
std::optional<Entity> find_speaker(std::string_view name, std::string_view hero_name, std::optional<Entity> hero,
                                   std::span<const Candidate> in_view) {
    if (!hero_name.empty() && name == hero_name) return hero;
    std::optional<Entity> any;
    for (const Candidate& c : in_view) {
        if (c.dead || c.name != name) continue;
        if (!c.monster) return c.entity;
        // Remembers the first match without a player look, but the search goes on in case a player
        // of the same name follows.
        if (!any) any = c.entity;
    }
    return any;
}

namespace {

using engine::ui::Node;
using engine::ui::Text;
using engine::ui::TextColor;
using engine::ui::TextFont;

// Used by both spawn_tree and refill_balloon, so a reused tree is placed like a new one.
constexpr float WORLD_TEXT_EXTRA = 10;

// What building a balloon consults, gathered once per run of the system.
struct Builder {
    // The references reach into the running system's parameters, so a Builder must not outlive
    // that run or be captured by a queued command.
    engine::ecs::Commands& commands;
    Balloons& balloons;
    InView& in_view;
    BalloonSpares& spares;
    float now = 0;
    std::optional<Entity> hero;
    engine::asset::Handle<engine::asset::Font> bold;
    const guild::Guild* guild = nullptr;
    const NameLooks& looks;

    // A retired balloon is still in the queries until the commands apply; this list is how the
    // rest of the run knows to ignore it.
    bool is_gone(Entity e) const { return std::find(spares.gone.begin(), spares.gone.end(), e) != spares.gone.end(); }
    // Balloons spawned or taken earlier in this run (commands apply after the system).
    std::span<BalloonSpares::Fresh> fresh() { return std::span(spares.fresh).first(spares.fresh_count); }
    void add_fresh(Entity root, Entity speaker, const std::vector<Balloon::Row>& rows) {
        // `fresh_count` says how many entries are valid, not the vector's size: entries from
        // earlier runs are overwritten in place so their strings keep their room.
        if (spares.fresh_count == spares.fresh.size()) spares.fresh.emplace_back();
        BalloonSpares::Fresh& f = spares.fresh[spares.fresh_count++];
        f.root = root, f.speaker = speaker, f.has_last = !rows.empty();
        // Only the last row is kept, as that is what a later line of the same speaker may carry
        // over. Without rows the old text stays in the entry, so `has_last` must be checked before
        // `last` is read.
        if (f.has_last) f.last.text.assign(rows.back().text), f.last.end = rows.back().end;
    }
};

// A spare tree of `rows` rows, taken off the spares; none when there is no such tree. Trees
// despawned meanwhile by others are dropped from the list.
std::optional<Entity> take_tree(BalloonSpares& spares, Balloons& balloons, std::size_t rows) {
    for (std::size_t i = 0; i < spares.trees.size();) {
        const BalloonSpares::Tree t = spares.trees[i];
        const bool there = bool(balloons.try_get(t.root));
        if (there && t.rows != rows) {
            ++i;
            continue;
        }
        // The last tree fills the gap, so `i` is not advanced and the moved tree is looked at
        // next. Taking the tree off the list right away keeps two balloons of one run from
        // claiming the same one.
        spares.trees[i] = spares.trees.back();
        spares.trees.pop_back();
        if (there) return t.root;
    }
    return std::nullopt;
}

// The reference holds until the next call, which may grow the vector and move its elements.
BalloonSpares::Fill& next_fill(BalloonSpares& spares) {
    if (spares.filled == spares.fills.size()) spares.fills.emplace_back();
    return spares.fills[spares.filled++];
}

// The speaker's balloons before this one go; the last row still showing carries over.
std::optional<Balloon::Row> retire_old(Builder& b, Entity speaker) {
    std::optional<Balloon::Row> carried;
    auto retire = [&](Entity e, Entity old_speaker, const Balloon::Row* last) {
        if (old_speaker != speaker || b.is_gone(e)) return;
        // Copied by value, because the balloon it comes from is about to be emptied or despawned.
        // A row that has already ended is not carried.
        if (last && last->end > b.now) carried = *last;
        b.commands.queue([e](engine::ecs::World& w) { retire_balloon(w, e); });
        b.spares.gone.push_back(e);
    };
    // Two passes are needed: the query knows balloons from earlier runs, and the fresh list knows
    // those made in this one, which the query cannot show with their new speaker yet. Without the
    // second pass, two lines from one speaker in a frame would leave two balloons.
    for (auto [e, old] : b.balloons) retire(e, old.speaker, old.rows.empty() ? nullptr : &old.rows.back());
    for (const BalloonSpares::Fresh& f : b.fresh()) retire(f.root, f.speaker, f.has_last ? &f.last : nullptr);
    return carried;
}

// How a speaker's balloon looks: the name's colour and crown, the guild's plate and tag lines.
struct BalloonLook {
    Colour name_colour{};
    bool crowned = false;
    std::optional<guild::Tags> tag_lines;
    Colour plate_text = engine::render::WHITE, plate_back = engine::render::NONE, row_back{};
    float anchor = ANCHOR_HEIGHT;
    // 0 without a guild, 1 for the guild line, 2 with an alliance line as well; spawn uses it for
    // the height of the balloon.
    std::size_t tag_count() const { return tag_lines ? 1 + (tag_lines->alliance ? 1 : 0) : 0; }
};

BalloonLook balloon_look(Builder& b, Entity speaker, std::string_view name, bool gm) {
    BalloonLook l;
    const auto actor = b.in_view.try_get(speaker);
    const bool is_hero = b.hero && *b.hero == speaker;
    // An actor without a look is taken for a monster or NPC. A speaker who is not in view counts
    // as a player here.
    const bool monster = actor && !std::get<1>(*actor).look.has_value();
    const auto player_colour = [&] {
        const auto c = b.looks.colours ? (*b.looks.colours)->try_get(name) : std::nullopt;
        return c.value_or(colours::PLAYER_NAME);
    };
    // The game-master colour comes before the monster colour, and the lookup by name runs only
    // when neither applies.
    l.name_colour = gm ? colours::GM_NAME : monster ? colours::MONSTER_NAME : player_colour();
    l.crowned = b.looks.crown && b.looks.gilded.contains(speaker);
    // The guild's colours, and its tag lines over the hero and players (never monsters or NPCs).
    const std::uint16_t key = is_hero ? HERO_ID : actor ? std::get<1>(*actor).id : 0;
    std::uint8_t team = 0;
    if (b.guild) {
        const guild::Plate plate = b.guild->plate_colors(key);
        l.plate_text = plate.text, l.plate_back = plate.back;
        team = b.guild->team(key);
        if (is_hero || (actor && !monster)) l.tag_lines = b.guild->tag_lines(key);
    }
    l.row_back = row_background(team);
    // The label height replaces the default ANCHOR_HEIGHT only when the actor has that optional
    // component.
    if (actor && std::get<2>(*actor)) l.anchor = std::get<2>(*actor)->height;
    return l;
}

// A plain balloon (no tag lines, no crown) refills a spare tree of as many rows; false when none.
bool refill_spare(Builder& b, Entity speaker, std::string_view name, bool gm, const BalloonLook& l, float lift,
                  const TextFont& name_font, const std::vector<Balloon::Row>& rows) {
    // A spare tree has one text in its name row and no tag nodes, so a balloon with tags or a
    // crown has no place for them there.
    if (l.tag_count() != 0 || l.crowned) return false;
    const std::optional<Entity> root = take_tree(b.spares, b.balloons, rows.size());
    if (!root) return false;
    BalloonSpares::Fill& f = next_fill(b.spares);
    // The world cannot be changed from here, so the new content waits in a fill slot until the
    // queued command runs.
    f.root = *root, f.speaker = speaker, f.anchor = l.anchor, f.lift = lift, f.gm = gm;
    f.name.assign(name);
    f.rows.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) f.rows[i].text.assign(rows[i].text), f.rows[i].end = rows[i].end;
    f.name_font = name_font, f.name_colour = l.name_colour, f.plate_back = l.plate_back, f.row_back = l.row_back;
    // The command carries an index, not a reference, since a later next_fill in the same run may
    // move the slots.
    b.commands.queue([i = b.spares.filled - 1](engine::ecs::World& w) { refill_balloon(w, i); });
    b.add_fresh(*root, speaker, rows);
    return true;
}

// A new balloon tree: the tag lines, the name row (with a Gold Member's crown), then the rows.
void spawn_tree(Builder& b, Entity speaker, std::string_view name, bool gm, const BalloonLook& l, float lift,
                const TextFont& name_font, const std::vector<Balloon::Row>& rows) {
    const TextFont plain{{}, BALLOON_TEXT, {}};
    std::vector<std::string> tags;
    if (l.tag_lines) {
        tags.push_back(l.tag_lines->guild);
        if (l.tag_lines->alliance) tags.push_back(*l.tag_lines->alliance);
    }
    Node root = Node::absolute();
    root.flex_direction = engine::ui::FlexDirection::Column;
    root.align_items = engine::ui::AlignItems::Center;
    // The tag count is stored so that retire_balloon can tell a tree with guild lines, which is
    // not kept for reuse.
    Balloon balloon{rows, speaker, tags.size(), gm};
    auto r = b.commands.spawn(root, hud::WorldText::over(speaker, l.anchor, {0, lift}, WORLD_TEXT_EXTRA), std::move(balloon));
    if (!tags.empty()) engine::log::info("chat: {}'s balloon carries {}", name, text::debug(tags));
    for (const std::string& t : tags)
        r.with_child(Node{}, Text{t}, plain, TextColor{l.plate_text}, engine::ui::BackgroundColor{l.plate_back});
    // The crown is sized with the name tags' crowns.
    Node name_row;
    name_row.flex_direction = engine::ui::FlexDirection::Row;
    // Without tags this is the root's first child, followed by the said rows; parts_of relies on
    // that order.
    auto row = r.with_child(name_row, engine::ui::BackgroundColor{l.plate_back});
    if (l.crowned) {
        engine::ui::ImageNode crown;
        // `crowned` is set only when the crown resource is there, so it can be dereferenced here.
        crown.image = (*b.looks.crown)->image;
        row.with_child(Node{}, std::move(crown), gold_look::CrownIcon{});
        engine::log::info("chat: Gold Member crown on {}'s balloon", name);
    }
    row.with_child(Node{}, Text{std::string(name)}, name_font, TextColor{l.name_colour});
    for (const Balloon::Row& line : rows)
        r.with_child(Node{}, Text{line.text}, plain, TextColor{gm ? colours::GM_ROW : colours::ROW},
                     engine::ui::BackgroundColor{l.row_back}, BalloonRow{line.end});
    b.add_fresh(r.id(), speaker, rows);
}

void spawn(Builder& b, Entity speaker, std::string_view name, std::string_view text, bool gm, std::uint32_t duration) {
    const float end = b.now + static_cast<float>(duration) / 25.0f;
    // Must run before the new balloon is registered as fresh, or the balloon would retire itself.
    const std::optional<Balloon::Row> carried = retire_old(b, speaker);
    // One scratch vector serves the whole run and the next spawn overwrites it, so refill_spare
    // and spawn_tree copy the rows out.
    std::vector<Balloon::Row>& rows = b.spares.rows;
    balloon_rows_into(carried ? &*carried : nullptr, text, end, rows);
    const BalloonLook look = balloon_look(b, speaker, name, gm);
    // Six units for each line, the name row included: two said rows and one tag line give -6 * (2
    // + 1 + 1) = -24.
    const float lift = -6.0f * static_cast<float>(rows.size() + look.tag_count() + 1);
    const TextFont name_font = gm ? TextFont{b.bold, BALLOON_TEXT, {}} : TextFont{{}, BALLOON_TEXT, {}};
    if (!refill_spare(b, speaker, name, gm, look, lift, name_font, rows))
        spawn_tree(b, speaker, name, gm, look, lift, name_font, rows);
}

std::vector<Candidate> candidates(InView& in_view) {
    std::vector<Candidate> out;
    for (auto [e, a, lh] : in_view) out.push_back(Candidate{e, a.name, a.dead, !a.look.has_value()});
    return out;
}

}  // namespace

namespace {

template <class T, class F>
void change(engine::ecs::World& w, Entity e, F&& fn) {
    // Does nothing when the entity lacks the component, so callers need no check of their own.
    if (auto m = w.try_get_mut<T>(e)) fn(**m);
}

// The name row and the said rows of a tree without guild lines or a crown; false for another
// shape.
bool parts_of(const engine::ecs::World& w, Entity root, std::size_t rows, std::array<Entity, 8>& out) {
    const auto kids = w.children(root);
    // Three said rows mean four children, with the name row first. The first test rules out an
    // empty list before kids[0] is read, the second keeps the copy inside the array, and the third
    // turns away a name row that also holds a crown.
    if (kids.size() != rows + 1 || kids.size() > out.size() || w.children(kids[0]).size() != 1) return false;
    std::copy(kids.begin(), kids.end(), out.begin());
    return true;
}

}  // namespace

void retire_balloon(engine::ecs::World& w, Entity root) {
    // Runs as a queued command, so the tree may have been despawned since it was asked for.
    if (!w.alive(root)) return;
    BalloonSpares* spares = w.try_resource<BalloonSpares>();
    const Balloon* b = w.try_get<Balloon>(root);
    std::array<Entity, 8> parts{};
    // A tree already on the spare list is left alone; listed twice, it could be handed to two
    // speakers.
    if (spares && std::any_of(spares->trees.begin(), spares->trees.end(),
                              [&](const BalloonSpares::Tree& t) { return t.root == root; }))
        return;
    // Trees that cannot be refilled, or that come when SPARE_BALLOONS are already kept, are
    // despawned instead.
    if (!spares || !b || b->tags != 0 || spares->trees.size() >= SPARE_BALLOONS ||
        !parts_of(w, root, b->rows.size(), parts)) {
        w.despawn(root);
        return;
    }
    const std::size_t rows = b->rows.size();
    change<Balloon>(w, root, [](Balloon& bal) {
        // With a null speaker, the hidden tree no longer matches its old speaker in retire_old or
        // npc_balloons.
        bal.speaker = Entity::null();
        for (Balloon::Row& r : bal.rows) r.end = 0;
    });
    // refill_balloon inserts this component again with the new speaker and height.
    w.remove<hud::WorldText>(root);
    change<Node>(w, root, [](Node& n) { n.display = engine::ui::Display::None; });
    // Starts at 1 because part 0 is the name row.
    for (std::size_t i = 1; i <= rows; ++i) change<BalloonRow>(w, parts[i], [](BalloonRow& r) { r.end = 0; });
    spares->trees.push_back({root, rows});
}

void refill_balloon(engine::ecs::World& w, std::size_t index) {
    BalloonSpares* spares = w.try_resource<BalloonSpares>();
    if (!spares || index >= spares->fills.size()) return;
    const BalloonSpares::Fill& f = spares->fills[index];
    std::array<Entity, 8> parts{};
    const std::size_t rows = f.rows.size();
    // The tree was chosen while the system ran and may have changed since, so its shape is checked
    // again before anything is written; a tree that does not fit is despawned rather than half
    // filled.
    if (!w.alive(f.root) || !w.try_get<Balloon>(f.root) || !parts_of(w, f.root, rows, parts)) {
        engine::log::warn("chat: a spare balloon lost its shape; despawned");
        if (w.alive(f.root)) w.despawn(f.root);
        return;
    }
    change<Balloon>(w, f.root, [&](Balloon& b) {
        b.speaker = f.speaker, b.gm = f.gm, b.tags = 0;
        b.rows.resize(rows);
        for (std::size_t i = 0; i < rows; ++i) b.rows[i].text.assign(f.rows[i].text), b.rows[i].end = f.rows[i].end;
    });
    w.insert(f.root, hud::WorldText::over(f.speaker, f.anchor, {0, f.lift}, WORLD_TEXT_EXTRA));
    // The plate colour belongs to the name row, the parent; the font and the name's colour belong
    // to its text child below.
    change<engine::ui::BackgroundColor>(w, parts[0], [&](auto& c) { c.color = f.plate_back; });
    if (const auto names = w.children(parts[0]); !names.empty()) {
        const Entity name = names[0];
        change<Text>(w, name, [&](Text& t) { t.text.assign(f.name); });
        change<TextFont>(w, name, [&](TextFont& t) { t = f.name_font; });
        change<TextColor>(w, name, [&](TextColor& c) { c.color = f.name_colour; });
    }
    for (std::size_t i = 0; i < rows; ++i) {
        const Entity row = parts[1 + i];
        change<Text>(w, row, [&](Text& t) { t.text.assign(f.rows[i].text); });
        change<TextColor>(w, row, [&](TextColor& c) { c.color = f.gm ? colours::GM_ROW : colours::ROW; });
        change<engine::ui::BackgroundColor>(w, row, [&](auto& c) { c.color = f.row_back; });
        change<BalloonRow>(w, row, [&](BalloonRow& r) { r.end = f.rows[i].end; });
        // Whatever display state the row was left in, it takes part in the layout again.
        change<Node>(w, row, [](Node& n) { n.display = engine::ui::Display::Flex; });
    }
}

// [SECTION] The system

namespace {

// The server's lines of this frame into the log and notices; the balloons they ask for.
Heard read_lines(engine::ecs::MessageReader<online::NetEvent>& events, Logs& logs, std::string_view hero_name) {
    // The mark and the sound setting are read once and hold for all of this frame's lines; a
    // missing resource counts as off.
    const bool marked = logs.buffs && (*logs.buffs)->has(HERO_ID, GM_BUFF);
    const bool sound = logs.menu && (*logs.menu)->whisper_sound;
    Scene scene{*logs.log, *logs.notices, *logs.gms, logs.chat->blocked, hero_name, marked, sound};
    Heard heard;
    for (const online::NetEvent& e : events.read()) {
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event)) {
            // Frames that decode gives nothing for are passed over. The rest are taken in arrival
            // order, which matters because one frame can change how the next is shown.
            if (auto f = decode(raw->frame)) take(*f, scene, heard);
        } else if (const auto* s = std::get_if<net::Event::StatRaised>(&e.event)) {
            engine::log::info("chat: /add answered: stat {} +{}", s->stat, s->value);
        }
    }
    return heard;
}

// The balloons the server's lines asked for, over their speakers.
void speakers(Builder& b, const Heard& heard, BalloonsIn& in, std::string_view hero_name) {
    InView& in_view = in.in_view;
    const auto& actors = in.actors;
    std::vector<Candidate> seen;
    bool seen_ready = false;
    for (const BalloonAsk& ask : heard.balloons) {
        std::optional<Entity> who;
        std::string name = ask.speaker;
        if (ask.id) {
            // A line with an id has no speaker name; the entity is found by the id, with HERO_ID
            // standing for the hero himself.
            if (*ask.id == HERO_ID) who = b.hero;
            else if (actors) {
                if (auto it = (*actors)->by_id.find(*ask.id); it != (*actors)->by_id.end()) who = it->second;
            }
            const auto actor = who ? in_view.try_get(*who) : std::nullopt;
            name = actor ? std::get<1>(*actor).name : std::string(hero_name);
            engine::log::info("chat: {} says {}", name, ask.text);
        } else {
            // The candidate list is built for the first line that needs it and then shared by the
            // others of this run.
            if (!seen_ready) seen = candidates(in_view), seen_ready = true;
            who = find_speaker(ask.speaker, hero_name, b.hero, seen);
        }
        // Without an entity to stand over there is no balloon; a public line is in the chat log by
        // then.
        if (who) spawn(b, *who, name, ask.text, ask.gm, ask.duration);
    }
}

// The last line of each NPC this frame (`last`), unless its balloon still shows it.
// Chatter repeats its line while the balloon shows it: checked without copying the line.
template <class Says>
void npc_balloons(Builder& b, const Says& says, BalloonsIn& in) {
    for (auto it = says.begin(); it != says.end(); ++it) {
        const Entity e = it->npc;
        const std::string_view text = it->text;
        bool later = false;  // an NPC's last line of the frame counts
        // Looks ahead for a later line of the same NPC: with A "x", B "y", A "z" in one frame, "x"
        // is skipped, and "y" and "z" are shown.
        for (auto next = it; !later && ++next != says.end();) later = next->npc == e;
        if (later) continue;
        const auto actor = in.in_view.try_get(e);
        if (!actor || std::get<1>(*actor).dead) continue;
        const auto& a = std::get<1>(*actor);
        const Halves parts = halves_of(text);
        bool showing = false;
        for (auto [be, old] : in.balloons)
            if (old.speaker == e && !b.is_gone(be) && still_showing(old, parts.view(), b.now)) showing = true;
        if (showing) continue;
        engine::log::debug("chat: balloon over {} ({}): {}", a.name, a.id, text);
        spawn(b, e, a.name, text, false, balloon_duration(text));
    }
}

}  // namespace

void receive(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::MessageReader<NpcSay> npc_lines, Logs logs,
             BalloonsIn in) {
    const std::string_view hero_name = logs.stats ? std::string_view((*logs.stats)->name) : std::string_view{};
    // Runs before the early return below, so the log, notices and sounds are handled in frames
    // without balloons too.
    const Heard heard = read_lines(events, logs, hero_name);
    for (std::size_t i = 0; i < heard.sounds; ++i) logs.sounds.write(audio::Sfx{WHISPER_SOUND});
    auto npc = npc_lines.read();
    if (heard.balloons.empty() && npc.empty()) return;
    BalloonSpares& spares = *in.spares;
    // The counters return to 0 while the vectors keep their elements and room. This belongs at the
    // start of a run: the refill commands read their slots after the system has returned, so the
    // slots must not be emptied at its end.
    spares.filled = spares.fresh_count = 0;
    spares.gone.clear();
    Builder b{in.commands, in.balloons, in.in_view, spares, engine::time::now_of(in.time), in.heroes.try_single(),
              in.bold ? (*in.bold)->font : engine::asset::Handle<engine::asset::Font>{},
              in.guild ? &**in.guild : nullptr, in.looks};
    // Both steps share the fresh and gone lists, so an NPC line can still replace a balloon that a
    // server line made in this same run.
    speakers(b, heard, in, hero_name);
    npc_balloons(b, npc, in);
}

}  // namespace chat

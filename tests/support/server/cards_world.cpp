// Veyla, the duellist with a player card, and the web front's routes that answer her card.
#include "support/server/cards_world.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "net/frames.hpp"

namespace testserver {

namespace {

// Writes exactly `n` bytes: a shorter text is filled up with zeros and a longer one is cut, so the
// fields after it keep their offsets. A text of `n` or more characters leaves no closing zero.
void put(Bytes& b, std::string_view s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) b.push_back(i < s.size() ? std::uint8_t(s[i]) : 0);
}
// Reads back what put() wrote with a width of 10: it stops at the first zero, after ten bytes or
// at the frame's end, so an `at` past the end gives an empty name.
std::string name_at(const Bytes& f, std::size_t at) {
    std::string s;
    for (std::size_t i = at; i < std::min(f.size(), at + 10) && f[i] != 0; ++i) s.push_back(char(f[i]));
    return s;
}

// The commendations given while the routes live, by kind.
struct Kudos {
    // Held while a request changes `mine` and builds its reply, so the counts and the list in one
    // reply agree.
    std::mutex lock;
    std::set<std::string> mine;
};

// Each kind starts from a fixed count and gains one while it is in `mine`: with only "fair" given,
// the counts are 4, 3 and 7. Another kind would be listed but change no count.
std::string counts_body(const std::set<std::string>& mine) {
    std::string list;
    for (const std::string& k : mine) list += (list.empty() ? "\"" : ", \"") + k + "\"";
    return R"({"counts": {"helpful": )" + std::to_string(4 + mine.count("helpful")) + R"(, "fair": )" +
           std::to_string(2 + mine.count("fair")) + R"(, "fighter": )" + std::to_string(7 + mine.count("fighter")) +
           R"(}, "mine": [)" + list + "]}";
}

}  // namespace

Bytes duellist_in_view() {
    Bytes body(50, 0);
    body[0] = 0x12;
    body[1] = std::uint8_t(DUELLIST_ID);
    body[2] = std::uint8_t(DUELLIST_ID >> 8);
    body[3] = body[5] = DUELLIST_X;
    body[4] = body[6] = DUELLIST_Y;
    body[7] = 0x03;
    // The name has bytes 13 to 22, up to the class at 23; the zeros the body was made with pad it.
    std::copy(DUELLIST_NAME.begin(), DUELLIST_NAME.end(), body.begin() + 13);
    body[23] = VEYLA.view_class();
    std::fill(body.begin() + 24, body.end(), 0xFF);
    return frame(net::C2, body);
}

Bytes level_up_frame(std::uint32_t level) {
    Bytes b{0xF3, 0x05};
    // Four bytes each, lowest first: level 30 goes out as 1E 00 00 00.
    for (std::uint32_t v : {level, LEVEL_UP_LIFE, LEVEL_UP_MANA})
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    return frame(net::C1, b);
}

Bytes duel_started(std::uint16_t key, std::string_view name) {
    // The key goes high byte first, the order in which answer() reads it from a request.
    Bytes b{0xAA, 0x01, 0x00, std::uint8_t(key >> 8), std::uint8_t(key)};
    put(b, name, 10);
    return frame(net::C1, b);
}

Bytes duel_pair(std::string_view a, std::string_view b, std::uint16_t key_a, std::uint16_t key_b) {
    Bytes f{0xAA, 0x07, 0, 0};
    put(f, a, 10);
    put(f, b, 10);
    f.insert(f.end(), {std::uint8_t(key_a >> 8), std::uint8_t(key_a), std::uint8_t(key_b >> 8), std::uint8_t(key_b)});
    return frame(net::C1, f);
}

Bytes duel_score(std::uint16_t a, std::uint16_t b, std::uint8_t score_a, std::uint8_t score_b) {
    return frame(net::C1, {0xAA, 0x04, std::uint8_t(a >> 8), std::uint8_t(a), std::uint8_t(b >> 8), std::uint8_t(b), score_a,
                           score_b});
}

Bytes duel_finished(std::string_view winner, std::string_view loser) {
    Bytes f{0xAA, 0x0C};
    put(f, winner, 10);
    put(f, loser, 10);
    return frame(net::C1, f);
}

std::optional<Answer> DuelPlay::answer(const Bytes& f, std::uint16_t hero_id, std::string_view hero,
                                       std::chrono::milliseconds now) {
    // Sixteen bytes reach to the end of the name: four up to the 01, two of key and ten of name.
    if (f.size() < 16 || f[0] != net::C3 || f[2] != 0xAA || f[3] != 0x01) return std::nullopt;
    const std::uint16_t key = std::uint16_t(((f[4] << 8) | f[5]) & 0x7FFF);
    // A request that names someone else, or comes while a duel runs, gets an empty answer instead
    // of none, and the running duel keeps its clock.
    if (key != DUELLIST_ID || name_at(f, 6) != DUELLIST_NAME || since_) return Answer{};
    since_ = now;
    // The last duel left this at 3, which would skip the new one's scores.
    step_ = 0;
    hero_id_ = hero_id;
    // Copied because tick() needs the name for the result, long after this call.
    hero_ = std::string(hero);
    return Answer{{duel_started(DUELLIST_ID, DUELLIST_NAME), duel_pair(hero, DUELLIST_NAME, hero_id, DUELLIST_ID)}};
}

bool DuelPlay::tick(std::chrono::milliseconds now, std::vector<Bytes>& out) {
    if (!since_) return false;
    // The totals after each step, the hero's first: 1-0, 1-1, 2-1.
    static constexpr std::uint8_t MINE[] = {1, 1, 2}, THEIRS[] = {0, 1, 1};
    const auto t = now - *since_;
    // A loop, so that a late tick catches up: a first tick 3200 ms in sends the scores due at 1500
    // and 3000 ms.
    for (; step_ < 3 && t >= DUEL_STEP * (step_ + 1); ++step_)
        out.push_back(duel_score(hero_id_, DUELLIST_ID, MINE[step_], THEIRS[step_]));
    if (step_ == 3 && t >= DUEL_STEP * 4) {
        out.push_back(duel_finished(hero_, DUELLIST_NAME));
        // From here answer() accepts a new duel.
        since_.reset();
        return true;
    }
    return false;
}

std::vector<testhttp::Route> card_routes() {
    const std::string who = "/" + std::string(DUELLIST_NAME);
    // Shared, so that every copy of the handler works on the same set; each call of card_routes()
    // starts an empty one.
    auto given = std::make_shared<Kudos>();
    const auto kudos = [given](const testhttp::Request& r) -> testhttp::Reply {
        // The last line says what to do: "fair" gives, "-fair" takes back, and an empty one only
        // reads.
        const std::size_t last = r.body.rfind('\n');
        const std::string line = last == std::string::npos ? "" : r.body.substr(last + 1);
        // Her name must fill a line with a line break on both sides, so it cannot be the body's
        // first or last line.
        if (r.body.find("\n" + std::string(DUELLIST_NAME) + "\n") == std::string::npos) return {404, ""};
        std::lock_guard g(given->lock);
        if (line.starts_with('-')) given->mine.erase(line.substr(1));
        else if (!line.empty()) given->mine.insert(line);
        return {200, counts_body(given->mine)};
    };
    return {
        {"GET", "/wiki-sync/[^/]+" + who,
         [](const testhttp::Request&) -> testhttp::Reply {
             // Only this first piece goes through fmt, hence its doubled braces; the rest is
             // appended as it stands.
             return {200, fmt::format(R"({{"class": {{"name": "{}"}}, "level": {}, "kudos": true,)", VEYLA.class_name, VEYLA.level) + R"(
            "inGame": {"equipment": true, "profile": true, "stall": true},
            "equipped": [{"slot": "main", "g": 0, "n": 5, "level": 9, "luck": true, "excellent": [2]},
                         {"slot": "helm", "g": 7, "n": 2, "level": 7}, {"slot": "armor", "g": 8, "n": 2, "level": 7},
                         {"slot": "off", "g": 6, "n": 1}, {"slot": "wings", "g": 12, "n": 2}]})"};
         }},
        {"GET", "/stall/[^/]+" + who, [](const testhttp::Request&) -> testhttp::Reply { return {200, R"({"items": 3})"}; }},
        {"POST", "/kudos", kudos},
        {"POST", "/report-player", [](const testhttp::Request&) -> testhttp::Reply { return {200, "reported"}; }},
    };
}

}  // namespace testserver

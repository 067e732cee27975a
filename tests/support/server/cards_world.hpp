// The small world's duellist and her player card: Veyla stands two tiles from the hero's start
// (with the dwellers), takes every duel the hero asks of her and fights it out on the server's
// clock (the scores come and she loses 1 to 2), and the web front's routes answer her card:
// her public profile with what she wears, her showcase, commendations and reports.
//
//     options.duellist = true;                      // she comes into view with the dwellers
//     auto front = testhttp::Server::start(testserver::card_routes()).value();
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "support/http/test_http.hpp"
#include "support/server/people.hpp"
#include "support/server/test_server.hpp"

namespace testserver {

inline constexpr std::uint16_t DUELLIST_ID = 0x010A;
inline constexpr std::string_view DUELLIST_NAME = VEYLA.name;
inline constexpr std::uint8_t DUELLIST_X = 132, DUELLIST_Y = 126;
// The scores of her duel, one change each, the last her loss; a step apart.
inline constexpr std::chrono::milliseconds DUEL_STEP{1500};
// The hero's level that the tool gives him soon after entering, so that he may duel.
inline constexpr std::uint32_t DUEL_LEVEL = 30;

class DuelPlay {
public:
    // Her answer to the hero's duel request (C3 AA 01 naming her) at `now` of the world's
    // timeline; none for other frames.
    std::optional<Answer> answer(const Bytes& frame, std::uint16_t hero_id, std::string_view hero,
                                 std::chrono::milliseconds now);
    // The duel's scores and result as time goes on; true in the tick that sends the result.
    bool tick(std::chrono::milliseconds now, std::vector<Bytes>& out);

private:
    std::optional<std::chrono::milliseconds> since_;
    std::size_t step_ = 0;
    std::uint16_t hero_id_ = 0;
    std::string hero_;
};

// She comes into view (C2 12), a knight in a helm and armour.
Bytes duellist_in_view();
// The most life and mana every level-up of the hero carries (this one and the looks' level-ups
// alike), so the life the hunt refills to stays within the maximum the client last heard.
inline constexpr std::uint32_t LEVEL_UP_LIFE = 500, LEVEL_UP_MANA = 200;
// C1 F3 05: the hero's new level.
Bytes level_up_frame(std::uint32_t level);
// The duel frames (C1 AA): started, the two duellists, a score, finished.
Bytes duel_started(std::uint16_t key, std::string_view name);
Bytes duel_pair(std::string_view a, std::string_view b, std::uint16_t key_a, std::uint16_t key_b);
Bytes duel_score(std::uint16_t a, std::uint16_t b, std::uint8_t score_a, std::uint8_t score_b);
Bytes duel_finished(std::string_view winner, std::string_view loser);

// The web front's routes of her card: her profile ("/wiki-sync/<realm>/Veyla"), her showcase
// ("/stall/<realm>/Veyla"), commendations ("/kudos": a read, a give or a take-back; the given
// kinds are kept while the routes live) and reports ("/report-player").
std::vector<testhttp::Route> card_routes();

}  // namespace testserver

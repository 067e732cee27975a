// The small world's game masters (WorldOptions::gm): a hero who is one carries the GM mark
// (buff 28) from entering, and his slash-command chat lines are answered as a server with the
// console's extension would: /who with its "#who " notices (begin, one per player, end), /move
// moves a listed player, /item and /give drop the item at the receiver's feet (told in a
// notice), every other command answers with one notice; the players request (C1 04 7D 00) is
// answered with the players of the hero's map (C2 7D 00). Part of the small world (world.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

// Who is a game master: every hero, or the heroes of these accounts.
struct GmOptions {
    bool everyone = false;
    std::set<std::string> accounts{};
};

// One player of the world's /who list.
struct GmListed {
    std::string name, account;
    std::uint16_t level = 1;
    std::uint8_t class_ = 0;
    std::uint16_t map = 0;
    std::uint8_t x = 0, y = 0;
    std::string_view kind;  // "gm", "real" or "ai"
    std::uint8_t pk = 0;
};

// The answer of a notice line (C1 0D 01).
Bytes gm_notice(std::string_view text);

class GmPlay {
public:
    // The hero enters: he heads the list (as a GM) with the world's other players.
    void enter(std::string hero, std::string account, std::uint16_t map, std::uint8_t x, std::uint8_t y);
    // The frames of entering: the hero's mark.
    std::vector<Bytes> marks() const;
    // Chat lines that are GM commands, and the players request; none for anything else.
    std::optional<Answer> answer(const Bytes& f);
    const std::vector<GmListed>& listed() const { return listed_; }

private:
    Answer command(std::string_view line);
    Bytes players_frame() const;
    std::vector<GmListed> listed_;
};

}  // namespace testserver

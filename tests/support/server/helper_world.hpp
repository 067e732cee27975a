// The hunting helper on the small world's server: each character's 257-byte settings block is
// kept when the client saves it (as the skill bars are) and sent back on entering; a start
// request is answered with the start answer and the zen of every minute the helper runs is
// taken with a paid answer (the price its settings window shows: helper_fee), or the out-of-zen
// notice when the purse cannot pay; a stop request
// is answered with the stop answer, and a start while the server still runs the character's
// helper (asked twice, or left running by a client that went away) with the already-running
// notice. Part of the small world (world.hpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

class Stock;

inline constexpr std::size_t HELPER_BLOCK_FRAME = 261;  // C2 01 05 AE and the block

// Who pays a minute of the helper: the hero's level and whether he is a Golden Member.
struct HelperPayer {
    std::uint16_t level = 0;
    bool golden = false;
};

// The zen a minute of the helper costs, as its settings window prices it:
// k x level x c x (A x (100 + 25 n) / 100) / 10000 in whole numbers, k 80 for a Golden Member
// and 100 otherwise, c 20, 25, 30, 40 and 50 from the first to the fifth hour `run` on, A the
// base (200 a roaming area step, 200 to gather, else 100) and n the extras of the settings
// `frame` (C2 AE; none: the base rate).
std::uint32_t helper_fee(HelperPayer payer, const std::optional<Bytes>& frame, std::chrono::milliseconds run);

// The blocks and the server's running helpers of every character; safe to share between
// sessions and threads.
class HelperBlocks {
public:
    // Keeps a whole settings frame for `name`; false (nothing kept) for any other frame.
    bool store(const std::string& name, const Bytes& frame);
    std::optional<Bytes> frame(const std::string& name);
    // Whether the server runs `name`'s helper (it outlives the client's connection).
    bool running(const std::string& name);
    void set_running(const std::string& name, bool on);

private:
    std::mutex lock_;
    std::map<std::string, Bytes> blocks_;
    std::map<std::string, bool> running_;
};

// One character's helper while it is in the world.
class HelperPlay {
public:
    HelperPlay(std::shared_ptr<HelperBlocks> blocks, std::string name, std::chrono::milliseconds charge_every)
        : blocks_(std::move(blocks)), name_(std::move(name)), every_(charge_every) {}

    // The frames of entering: the kept block, and the notice when the server still runs the helper.
    std::vector<Bytes> enter();
    // The answer to one of the client's frames; none when it is not the helper's.
    std::optional<Answer> answer(const Bytes& frame, Stock& stock, HelperPayer payer, std::chrono::milliseconds t);
    // A minute's zen while the helper runs.
    void tick(std::chrono::milliseconds t, Stock& stock, HelperPayer payer, std::vector<Bytes>& out);

private:
    std::shared_ptr<HelperBlocks> blocks_;
    std::string name_;
    std::uint32_t fee(HelperPayer payer, std::chrono::milliseconds run) { return helper_fee(payer, blocks_->frame(name_), run); }

    std::chrono::milliseconds every_;
    std::chrono::milliseconds next_charge_{0};
    std::chrono::milliseconds started_{0};
};

// The server's helper answers (C1 0D BF 51): start, a minute's zen taken, stop.
Bytes helper_start_frame();
Bytes helper_paid_frame(std::uint32_t zen);
Bytes helper_stop_frame();

}  // namespace testserver

// The small world's helper: kept blocks, start and stop answers, zen by the minute.
#include "support/server/helper_world.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "net/frames.hpp"
#include "support/server/party.hpp"
#include "support/server/world_items.hpp"

namespace testserver {

namespace {

// The fifth byte alone tells a start (0) from a stop (1). The size test has to come first, since a
// shorter frame has no such byte to read.
bool is_start(const Bytes& f) { return f.size() >= 5 && f[0] == net::C1 && f[2] == 0xBF && f[3] == 0x51 && f[4] == 0; }
bool is_stop(const Bytes& f) { return f.size() >= 5 && f[0] == net::C1 && f[2] == 0xBF && f[3] == 0x51 && f[4] == 1; }

constexpr std::string_view STILL_RUNNING = "Kessa Helper is already running";

// The zen goes out high byte first here, while helper_paid_frame writes its amount low byte first.
Bytes zen_frame_of(std::uint32_t zen) {
    return frame(net::C3, {0x22, 0xFE, std::uint8_t(zen >> 24), std::uint8_t(zen >> 16), std::uint8_t(zen >> 8), std::uint8_t(zen)});
}

Bytes out_of_zen(std::uint32_t fee) { return notice_frame(fmt::format("Kessa Helper requires {} zen a minute", fee)); }

// A position past the end of the frame reads as unset, so a short block is priced as if it lacked
// that setting.
bool bit(const Bytes& f, std::size_t at, int b) { return at < f.size() && ((f[at] >> b) & 1) != 0; }
bool word(const Bytes& f, std::size_t at) { return at + 1 < f.size() && (f[at] != 0 || f[at + 1] != 0); }

// The cost rate of the block (frame byte k + 4 is block byte k): base x (100 + 25 extras) / 100.
std::uint64_t rate_of(const Bytes& f) {
    constexpr std::size_t B = 4;
    // A zero or missing size byte counts as 2 and anything above 5 as 5. Size only matters when
    // bit 1 of byte 36 is set, and that bit wins over bit 6: with size 3 the base is 600, whether
    // or not bit 6 is set too.
    const std::uint64_t roam_size = B + 38 < f.size() && f[B + 38] != 0 ? std::min<std::uint64_t>(f[B + 38], 5) : 2;
    const std::uint64_t base = bit(f, B + 36, 1) ? 200 * roam_size : bit(f, B + 36, 6) ? 200 : 100;
    const bool extras[] = {word(f, B + 7),       word(f, B + 11),      bit(f, B + 27, 6), bit(f, B + 1, 7),
                           bit(f, B + 27, 5),    bit(f, B + 25, 7),    bit(f, B + 26, 0), bit(f, B + 25, 5),
                           bit(f, B + 36, 4)};  // skills 1 and 2, pick all, extra, repair, party heal and buff, combo, resummon
    // Each extra that is on adds a quarter of the base: base 200 with three extras gives 200 x 175
    // / 100 = 350.
    std::uint64_t n = 0;
    for (bool e : extras) n += e;
    return base * (100 + 25 * n) / 100;
}

}  // namespace

// The factors are multiplied in 64 bits and divided once at the end, so rounding down happens only
// there. Level 100 without a frame in the first hour pays 100 x 100 x 20 x 100 / 10000 = 2000, a
// golden payer 1600.
std::uint32_t helper_fee(HelperPayer payer, const std::optional<Bytes>& frame, std::chrono::milliseconds run) {
    constexpr std::uint64_t BY_HOUR[] = {20, 25, 30, 40, 50};
    // The clamp keeps the index inside the five prices: a negative run counts as the first hour,
    // and from the fifth hour on the price stays at 50.
    const auto hours = std::min<std::int64_t>(std::max<std::int64_t>(run / std::chrono::hours(1), 0), 4);
    const std::uint64_t rate = frame ? rate_of(*frame) : 100;
    const std::uint64_t k = payer.golden ? 80 : 100;
    return std::uint32_t(k * payer.level * BY_HOUR[hours] * rate / 10000);
}

bool HelperBlocks::store(const std::string& name, const Bytes& f) {
    if (f.size() != HELPER_BLOCK_FRAME || f[0] != net::C2 || f[1] != 0x01 || f[2] != 0x05 || f[3] != 0xAE) return false;
    std::scoped_lock hold(lock_);
    blocks_[name] = f;
    return true;
}

// Returns a copy made under the lock, so the caller can go on using it while another session
// stores a new block.
std::optional<Bytes> HelperBlocks::frame(const std::string& name) {
    std::scoped_lock hold(lock_);
    const auto it = blocks_.find(name);
    if (it == blocks_.end()) return std::nullopt;
    return it->second;
}

// A name not seen before counts as not running, and looking it up adds no entry.
bool HelperBlocks::running(const std::string& name) {
    std::scoped_lock hold(lock_);
    const auto it = running_.find(name);
    return it != running_.end() && it->second;
}

void HelperBlocks::set_running(const std::string& name, bool on) {
    std::scoped_lock hold(lock_);
    running_[name] = on;
}

std::vector<Bytes> HelperPlay::enter() {
    std::vector<Bytes> out;
    if (auto f = blocks_->frame(name_)) out.push_back(std::move(*f));
    if (blocks_->running(name_)) out.push_back(notice_frame(STILL_RUNNING));
    return out;
}

std::optional<Answer> HelperPlay::answer(const Bytes& f, Stock& stock, HelperPayer payer, std::chrono::milliseconds t) {
    // An empty Answer means the frame was the helper's but needs no reply; nullopt leaves the
    // frame to others.
    if (blocks_->store(name_, f)) return Answer{};
    if (is_stop(f)) {
        blocks_->set_running(name_, false);
        return Answer{{helper_stop_frame()}};
    }
    if (!is_start(f)) return std::nullopt;
    // Tested before the purse and the clock, so asking twice neither moves the next charge nor
    // sets the hours back to the first.
    if (blocks_->running(name_)) return Answer{{notice_frame(STILL_RUNNING)}};
    // The first minute must be affordable, but nothing is taken yet: the first charge falls due
    // one interval after the start.
    if (const std::uint32_t due = fee(payer, {}); stock.zen() < due) return Answer{{out_of_zen(due)}};
    blocks_->set_running(name_, true);
    started_ = t;
    next_charge_ = t + every_;
    return Answer{{helper_start_frame()}};
}

void HelperPlay::tick(std::chrono::milliseconds t, Stock& stock, HelperPayer payer, std::vector<Bytes>& out) {
    // An interval of zero or less switches charging off; without this test the loop below would
    // not advance and would spin until the purse ran dry, or forever at a fee of zero.
    if (!blocks_->running(name_) || every_.count() <= 0) return;
    // Left running by an earlier connection: this one charges from its own first tick.
    if (next_charge_.count() == 0) {
        started_ = t;
        next_charge_ = t + every_;
    }
    // A late tick catches up on every interval it missed, each with its own frames. With a
    // minute's interval and a start at 0, a tick at 185 s charges for 60, 120 and 180 s and leaves
    // 240 s as the next. The charge at 60 minutes still has the first hour's price, the one at 61
    // minutes the second's.
    for (; t >= next_charge_; next_charge_ += every_) {
        // The minute is priced by the hour it began in, as the window showed it then.
        const std::uint32_t due = fee(payer, next_charge_ - every_ - started_);
        // No part payment is taken. Clearing the running flag makes later ticks return at once,
        // and the test also keeps the subtraction below from wrapping.
        if (stock.zen() < due) {
            blocks_->set_running(name_, false);
            out.push_back(out_of_zen(due));
            return;
        }
        stock.set_zen(stock.zen() - due);
        out.push_back(helper_paid_frame(due));
        out.push_back(zen_frame_of(stock.zen()));
    }
}

Bytes helper_start_frame() { return frame(net::C1, {0xBF, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }

Bytes helper_paid_frame(std::uint32_t zen) {
    return frame(net::C1, {0xBF, 0x51, 1, 0, 0, 0, std::uint8_t(zen), std::uint8_t(zen >> 8), std::uint8_t(zen >> 16),
                           std::uint8_t(zen >> 24), 0});
}

// Differs from the start answer only in its last byte.
Bytes helper_stop_frame() { return frame(net::C1, {0xBF, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 1}); }

}  // namespace testserver

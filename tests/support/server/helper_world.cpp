// The small world's helper: kept blocks, start and stop answers, zen by the minute.
#include "support/server/helper_world.hpp"

#include <fmt/format.h>

#include "net/frames.hpp"
#include "support/server/party.hpp"
#include "support/server/world_items.hpp"

namespace testserver {

namespace {

bool is_start(const Bytes& f) { return f.size() >= 5 && f[0] == net::C1 && f[2] == 0xBF && f[3] == 0x51 && f[4] == 0; }
bool is_stop(const Bytes& f) { return f.size() >= 5 && f[0] == net::C1 && f[2] == 0xBF && f[3] == 0x51 && f[4] == 1; }

constexpr std::string_view STILL_RUNNING = "Kessa Helper is already running";

Bytes zen_frame_of(std::uint32_t zen) {
    return frame(net::C3, {0x22, 0xFE, std::uint8_t(zen >> 24), std::uint8_t(zen >> 16), std::uint8_t(zen >> 8), std::uint8_t(zen)});
}

}  // namespace

bool HelperBlocks::store(const std::string& name, const Bytes& f) {
    if (f.size() != HELPER_BLOCK_FRAME || f[0] != net::C2 || f[1] != 0x01 || f[2] != 0x05 || f[3] != 0xAE) return false;
    std::scoped_lock hold(lock_);
    blocks_[name] = f;
    return true;
}

std::optional<Bytes> HelperBlocks::frame(const std::string& name) {
    std::scoped_lock hold(lock_);
    const auto it = blocks_.find(name);
    if (it == blocks_.end()) return std::nullopt;
    return it->second;
}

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

std::optional<Answer> HelperPlay::answer(const Bytes& f, Stock& stock, std::chrono::milliseconds t) {
    if (blocks_->store(name_, f)) return Answer{};
    if (is_stop(f)) {
        blocks_->set_running(name_, false);
        return Answer{{helper_stop_frame()}};
    }
    if (!is_start(f)) return std::nullopt;
    if (blocks_->running(name_)) return Answer{{notice_frame(STILL_RUNNING)}};
    if (stock.zen() < HELPER_FEE) return Answer{{notice_frame(fmt::format("Kessa Helper requires {} zen a minute", HELPER_FEE))}};
    blocks_->set_running(name_, true);
    next_charge_ = t + every_;
    return Answer{{helper_start_frame()}};
}

void HelperPlay::tick(std::chrono::milliseconds t, Stock& stock, std::vector<Bytes>& out) {
    if (!blocks_->running(name_) || every_.count() <= 0) return;
    // Left running by an earlier connection: this one charges from its own first tick.
    if (next_charge_.count() == 0) next_charge_ = t + every_;
    for (; t >= next_charge_; next_charge_ += every_) {
        if (stock.zen() < HELPER_FEE) {
            blocks_->set_running(name_, false);
            out.push_back(notice_frame(fmt::format("Kessa Helper requires {} zen a minute", HELPER_FEE)));
            return;
        }
        stock.set_zen(stock.zen() - HELPER_FEE);
        out.push_back(helper_paid_frame(HELPER_FEE));
        out.push_back(zen_frame_of(stock.zen()));
    }
}

Bytes helper_start_frame() { return frame(net::C1, {0xBF, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }

Bytes helper_paid_frame(std::uint32_t zen) {
    return frame(net::C1, {0xBF, 0x51, 1, 0, 0, 0, std::uint8_t(zen), std::uint8_t(zen >> 8), std::uint8_t(zen >> 16),
                           std::uint8_t(zen >> 24), 0});
}

Bytes helper_stop_frame() { return frame(net::C1, {0xBF, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 1}); }

}  // namespace testserver

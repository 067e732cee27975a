// The small world's clock: the wall clock since entering, or the client's once it reports it.
#include "support/server/timeline.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace testserver {

namespace {

using std::chrono::milliseconds;

constexpr std::uint8_t CLOCK_HEAD = 0xFF, CLOCK_SUB = 0x01;
// The frames due when the client first sends come together, one after another; the last of
// them reads the client's clock as it entered. A later one comes CLOCK_EVERY of the client's
// clock on, which is no sooner by the wall clock (the runs cap their frames at 25 of 40 ms).
constexpr milliseconds TOGETHER = CLOCK_EVERY / 5;

milliseconds since(Timeline::Wall::time_point from, Timeline::Wall::time_point to) {
    return std::max(std::chrono::duration_cast<milliseconds>(to - from), milliseconds{0});
}

}  // namespace

std::vector<std::uint8_t> clock_frame(milliseconds at) {
    const auto ms = std::uint32_t(at.count());
    return {0xC1, 0x08, CLOCK_HEAD, CLOCK_SUB, std::uint8_t(ms), std::uint8_t(ms >> 8), std::uint8_t(ms >> 16),
            std::uint8_t(ms >> 24)};
}

std::string clock_steps(std::chrono::seconds until) {
    std::string out;
    for (milliseconds at = CLOCK_EVERY; at <= until; at += CLOCK_EVERY) {
        if (!out.empty()) out += "; ";
        out += fmt::format("{:g}", double(at.count()) / 1000.0);
        for (std::uint8_t b : clock_frame(at)) out += fmt::format(" {:02X}", b);
    }
    return out;
}

void Timeline::enter(Wall::time_point wall, bool report_coming) {
    entered_ = wall;
    report_coming_ = report_coming;
    client_.reset();
}

bool Timeline::read(const std::vector<std::uint8_t>& f, Wall::time_point wall) {
    if (f.size() < 8 || f[0] != 0xC1 || f[2] != CLOCK_HEAD || f[3] != CLOCK_SUB) return false;
    const milliseconds at{std::uint32_t(f[4]) | std::uint32_t(f[5]) << 8 | std::uint32_t(f[6]) << 16 | std::uint32_t(f[7]) << 24};
    if (!client_) client_ = Client{now(wall), at, at, wall, wall};
    if (wall - client_->first_seen < TOGETHER) client_->base = std::max(client_->base, at);
    client_->latest = std::max(client_->latest, at);
    client_->latest_seen = wall;
    return true;
}

milliseconds Timeline::now(Wall::time_point wall) const {
    if (!client_) return report_coming_ ? since(entered_ + WAIT_FOR_REPORT, wall) : since(entered_, wall);
    const Client& c = *client_;
    return c.at_first + (c.latest - c.base) + std::min(since(c.latest_seen, wall), CLOCK_EVERY);
}

}  // namespace testserver

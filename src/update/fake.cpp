// update::fake and update::fake_newer: what a developer fake plays and which platform a
// developer text names.
#include "update/fake.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "update/job.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace update {

namespace {

// Takes the number only when it fills the whole trimmed text, so "12 MB", "inf" and the empty text
// give nullopt. One leading '+' is removed first because std::from_chars does not accept it.
std::optional<double> number(std::string_view s) {
    s = text::trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number of a non-negative double, clamped so a silly switch value cannot overflow.
std::uint64_t whole(double v) {
    // Written as a negation so that NaN, like zero and negative values, ends as 0 and never
    // reaches the cast.
    if (!(v > 0)) return 0;
    return v >= 1e15 ? std::uint64_t(1e15) : static_cast<std::uint64_t>(v);
}

}  // namespace

// Reads "megabytes,seconds,fail". A number that is missing or does not parse leaves the default of
// FakeSpec in place, and "fail" counts only as the third item.
FakeSpec fake_spec(std::string_view spec) {
    FakeSpec s;
    const auto it = text::split(spec, ',');
    if (auto mb = number(it[0])) s.mb = *mb;
    if (it.size() > 1)
        if (auto secs = number(it[1])) s.seconds = *secs;
    s.fail = it.size() > 2 && text::trim(it[2]) == "fail";
    return s;
}

// Ten steps stand for one second, so a run lasts as long as the spec says only when fake() pauses
// 100 ms per step. At least one step is kept because fake_step divides by the step count.
FakePlan fake_plan(const FakeSpec& s) {
    FakePlan p;
    // A fake longer than a day is no use to anyone; it would only keep its thread.
    p.steps = std::max<std::uint64_t>(1, std::min<std::uint64_t>(whole(s.seconds * 10), 864'000));
    p.total = whole(s.mb * 1'000'000);
    // Half the steps, rounded up: 5 steps fail after the 3rd, and a single step after the 1st, so
    // the failure always falls within the loop of fake().
    if (s.fail) p.fails_after = (p.steps + 1) / 2;
    return p;
}

Msg::Progress fake_step(const FakePlan& plan, std::uint64_t k) {
    // Multiplying before dividing makes the last step land exactly on the total, and 128 bits hold
    // the product. With 30 steps and 12,000,000 in total, step 10 gives 4,000,000.
    const auto done = static_cast<std::uint64_t>((static_cast<unsigned __int128>(k) * plan.total) / plan.steps);
    const std::uint64_t two_thirds = static_cast<std::uint64_t>((static_cast<unsigned __int128>(plan.total) * 2) / 3);
    return {done, plan.total, done < two_thirds ? 1u : 2u, 2};
}

std::uint64_t fake_build() { return BUILD + 1; }

// std::to_chars without a precision writes the fewest digits that read back as the same value, so
// 12.0 is logged as "12".
std::string shortest(double v) {
    char buf[64];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, p) : fmt::format("{}", v);
}

void fake(std::string_view spec, const Sender& tx, const std::shared_ptr<Jobs>& jobs, int pause_ms) {
    const FakeSpec s = fake_spec(spec);
    engine::log::info("update: a fake update of {} MB over {} s{}", shortest(s.mb), shortest(s.seconds),
                      s.fail ? ", failing" : "");
    // Cleared before the thread starts, or a cancel left from an earlier run would end this one at
    // its first step.
    jobs->cancelled.store(false, std::memory_order_release);
    jobs->fetching.store(true, std::memory_order_release);
    tx.send(Msg{Msg::Fetching{fake_build()}});
    // The thread is detached and outlives this call, so it holds its own copies of the sender and
    // plan and a share in the jobs.
    std::thread([tx, jobs, plan = fake_plan(s), pause_ms] {
        for (std::uint64_t k = 1; k <= plan.steps; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
            if (jobs->cancelled.load(std::memory_order_acquire)) {
                jobs->fetching.store(false, std::memory_order_release);
                return;  // the player let it go: nothing more to say
            }
            // The app is gone: nobody hears the rest.
            if (!tx.send(Msg{fake_step(plan, k)})) break;
            // Tested after the step was sent, so the progress of the failing step still arrives
            // before the failure.
            if (plan.fails_after && k >= *plan.fails_after) {
                tx.send(Msg{Msg::Failed{"the download broke off (VORN_FAKE_UPDATE)"}});
                jobs->fetching.store(false, std::memory_order_release);
                return;
            }
        }
        if (!plan.fails_after) tx.send(Msg{Msg::FakeDone{}});
        jobs->fetching.store(false, std::memory_order_release);
    }).detach();
}

// The first item names the platform in any letter case, and "refused" may be any later item:
// "iPhone, refused" gives {"ios", true}. An unknown name gives nullopt.
std::optional<std::pair<std::string, bool>> fake_newer(std::string_view text_) {
    const auto it = text::split(text_, ',');
    std::string first{text::trim(it[0])};
    std::ranges::transform(first, first.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Row {
        std::string_view name, key;
    };
    // clang-format off
    static constexpr Row NAMES[] = {
        {"ios", "ios"}, {"ipad", "ios"}, {"iphone", "ios"}, {"testflight", "ios"},
        {"mac", "macos"}, {"macos", "macos"},
        {"web", "web"}, {"browser", "web"},
        {"android", "android"},
        {"windows", "windows"},
    };
    // clang-format on
    const auto row = std::ranges::find(NAMES, std::string_view{first}, &Row::name);
    if (row == std::end(NAMES)) return std::nullopt;
    bool refused = false;
    for (std::size_t i = 1; i < it.size(); ++i) refused |= text::trim(it[i]) == "refused";
    return std::pair{std::string{row->key}, refused};
}

// Removes every ",fail", searching from the start again after each cut: "12,3,fail" becomes
// "12,3".
std::string without_fail(std::string_view spec) {
    std::string out{spec};
    for (auto at = out.find(",fail"); at != std::string::npos; at = out.find(",fail")) out.erase(at, 5);
    return out;
}

}  // namespace update

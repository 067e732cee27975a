// Chat from the server at flood rate: 10,000 raw chat frames (public lines with every prefix,
// whispers from new names, posts, notices, players in view) through chat::receive into the
// chat log, then the window's ingest step into the model, both at their caps.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/plugin.hpp"
#include "chatwin/chatwin.hpp"
#include "chatwin/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes c1(std::uint8_t code, const Bytes& body) {
    Bytes f(3 + body.size());
    f[0] = 0xC1, f[1] = static_cast<std::uint8_t>(f.size()), f[2] = code;
    std::copy(body.begin(), body.end(), f.begin() + 3);
    return f;
}
Bytes said(std::uint8_t code, std::string_view name, std::string_view text) {
    Bytes body(10, 0);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 10), body.begin());
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return c1(code, body);
}
Bytes notice(std::uint8_t type, std::string_view text) {
    Bytes body(10, 0);
    body[0] = type;
    body.insert(body.end(), text.begin(), text.end());
    return c1(0x0D, body);
}

constexpr int FRAMES = 10'000;

// Ten kinds of frame in turn; names come back every 50,000 frames.
std::vector<Bytes> frames(int from) {
    static const std::string_view texts[] = {"~party on", "@guild up", "@@allies", "#shout out", "hello there",
                                             "/post [#selling] bow",
                                             "a long line of chat that the chat box has to cut in two"};
    std::vector<Bytes> out;
    out.reserve(FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        const int n = from + i;
        const std::string name = "p" + std::to_string(n % 50000);
        switch (n % 10) {
            case 0: out.push_back(said(0x02, name, "whisper")); break;
            case 1: out.push_back(notice(static_cast<std::uint8_t>(n % 3), "notice " + name)); break;
            case 3: out.push_back(said(0x00, "[POST]", name + ": [#buying] x")); break;
            default: out.push_back(said(0x00, name, texts[n % 7])); break;
        }
    }
    return out;
}

struct ChatApp {
    engine::App app;
    int sent = 0;

    ChatApp() {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_state(login::Screen::Playing);
        app.add_plugins(chatwin::ChatWinPlugin{});
        app.add_plugins(chat::ChatPlugin{});
        app.update();
        app.world().resource_mut<chatwin::ChatWin>()->owner = "Hero";
        for (int i = 0; i < 5; ++i) run(frames(sent));  // every store at its cap
    }
    void write(const std::vector<Bytes>& fs) {
        for (const Bytes& f : fs) app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}});
        sent += FRAMES;
    }
    void run(const std::vector<Bytes>& fs) {
        write(fs);
        app.update();  // chat::receive: log, notices, queue
        app.update();  // chatwin::ingest: the model
    }
};

void receive(benchmark::State& state) {
    ChatApp a;
    for (auto _ : state) {
        state.PauseTiming();
        const auto fs = frames(a.sent);
        a.write(fs);
        state.ResumeTiming();
        a.app.update();
        a.app.update();
    }
    state.counters["per_line_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * FRAMES, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

// Info lines filtered out (as at VORN_LOG=warn).
void BM_receive_10000_frames(benchmark::State& state) {
    engine::log::set_level(engine::log::Level::warn);
    receive(state);
    engine::log::set_level(engine::log::Level::info);
}
BENCHMARK(BM_receive_10000_frames)->Unit(benchmark::kMillisecond);

// Every info line written, to a terminal that costs nothing (stderr to /dev/null).
void BM_receive_10000_frames_logged(benchmark::State& state) {
    const int saved = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    receive(state);
    ::dup2(saved, 2);
    ::close(null);
    ::close(saved);
}
BENCHMARK(BM_receive_10000_frames_logged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

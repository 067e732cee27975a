// The usage line (telemetry::TelemetryPlugin): telemetry::Session counts how the run goes, the
// session line says it as tab-separated key=value pairs, and the line goes to the front every
// interval in the world, at a suspend and at exit; the last one waits in "telemetry.txt" until
// the front takes it. Reads menu::Menu, login::Screen, online::NetEvent; posts with web::http.
#pragma once

#include "engine/app/fwd.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telemetry {

// Resource: the run so far; never reset.
struct Session {
    std::string id;                          // 16 lowercase hex digits
    std::array<std::uint32_t, 1001> histogram{};  // frames in the world by whole ms; 1000: 1 s or more
    std::vector<float> loads;                // map loading times, seconds
    std::string why;                         // the last disconnection's cleaned reason
    bool entered = false;
    float entered_after = 0;                 // seconds since start at the first frame in the world
    double world_secs = 0;
    std::uint64_t world_frames = 0;
    double frame_secs = 0;
    std::map<std::uint16_t, double> by_map;  // seconds in the world by map
    std::optional<std::uint16_t> map;
    std::uint32_t disconnections = 0;
    float last_sent = 0;
    float interval = 300;                    // VORN_TELEMETRY_EVERY, else 300 s

    // A fresh session: a new id, the interval from VORN_TELEMETRY_EVERY.
    static Session make();
    // Counts one frame of `secs` in the world, `since_start` seconds after the app started.
    void frame(double secs, float since_start);
    // A map's loading screen lifted after `seconds`.
    void map_loaded(float seconds) { loads.push_back(seconds); }
};

// A developer run (VORN_OFFSCREEN or VORN_USER) sends nothing unless VORN_TELEMETRY is set.
bool quiet();

// "offline: timed out after 30s" -> "timed out after #s"; at most 60 characters.
std::string reason_of(std::string_view status);
// The frame time in ms under which 95 % of the frames lie; 0 without frames.
std::uint32_t p95(const std::array<std::uint32_t, 1001>& histogram);

struct LineIn {
    std::string install, platform, os, model, gpu, server;
    std::uint32_t width = 0, height = 0;
    std::uint8_t cap = 0, res = 100;
    bool final = false;
    double since_start = 0;
    std::uint32_t freezes = 0;
};
// The session line.
std::string line_of(const Session& session, const LineIn& in);

// The session line kept in "telemetry.txt", trimmed; none when the text is no session line.
std::optional<std::string_view> kept_line(std::string_view kept);

// Keeps the line as "telemetry.txt" and posts it on a thread of its own; `wait`: at most 1.5 s.
void send(std::string line, bool wait);

struct TelemetryPlugin {
    void build(engine::app::App& app);
};

}  // namespace telemetry

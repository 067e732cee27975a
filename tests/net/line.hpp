// Test harness of one session thread against the scripted server: the game thread's ends of
// the channels, event waiting with a time-out, and a log watch that fails the test when the
// password shows up in a log line.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.hpp"
#include "support/sandbox/log_capture.hpp"
#include "net/session.hpp"
#include "support/server/test_server.hpp"

namespace net_test {

using namespace std::chrono_literals;

inline net::Settings fast_settings() {
    net::Settings s;
    s.connect_timeout = 2000ms;
    s.command_poll = 30ms;
    s.identity_key = testserver::PUBLIC_KEY;  // the scripted server signs with the test key
    return s;
}

using LogWatch = support::LogCapture;

inline constexpr const char* PASSWORD = "s3cret-pass";

struct Line {
    engine::sync::Receiver<net::Event> events;
    std::optional<engine::sync::Sender<net::Cmd>> commands;
    std::optional<engine::sync::Sender<net::Bytes>> packets;
    engine::sync::Receiver<std::monostate> ended;
    net::SocketHolder socket;
    std::shared_ptr<std::atomic<bool>> in_world, left;
    std::shared_ptr<net::Shared> shared;
    std::thread thread;
    std::vector<net::Event> seen;

    static std::unique_ptr<Line> start(std::string address, net::Settings s = fast_settings()) {
        auto [ev_tx, ev_rx] = net::event_channel(s);
        auto [pk_tx, pk_rx] = engine::sync::channel<net::Bytes>();
        auto [cm_tx, cm_rx] = engine::sync::channel<net::Cmd>();
        auto [end_tx, end_rx] = engine::sync::channel<std::monostate>();
        net::SessionEnds ends{.events = std::move(ev_tx),
                              .packet_queue = std::move(pk_rx),
                              .packets = pk_tx,
                              .commands = std::move(cm_rx),
                              .ended = std::move(end_tx)};
        auto line = std::unique_ptr<Line>(new Line{.events = std::move(ev_rx),
                                                   .commands = std::move(cm_tx),
                                                   .packets = std::move(pk_tx),
                                                   .ended = std::move(end_rx),
                                                   .socket = ends.socket,
                                                   .in_world = ends.in_world,
                                                   .left = ends.left,
                                                   .shared = ends.line,
                                                   .thread = {},
                                                   .seen = {}});
        line->thread = std::thread([address, e = std::move(ends), s]() mutable {
            net::session_thread(address, std::move(e), s);
        });
        return line;
    }

    ~Line() {
        commands.reset();
        packets.reset();
        left->store(true);
        net::hang_up(*socket);
        if (thread.joinable()) thread.join();
    }

    void command(net::Cmd c) { commands->send(std::move(c)); }
    void login(std::string account) { command(net::Cmd{net::Cmd::Login{std::move(account), PASSWORD}}); }

    // The next event, or nullopt after `wait`.
    std::optional<net::Event> next(std::chrono::milliseconds wait = 3000ms) {
        auto e = events.recv_timeout(wait);
        if (!e) return std::nullopt;
        seen.push_back(*e);
        return std::move(*e);
    }

    // Events up to and including the first of type T; nullopt when it does not come.
    template <class T>
    std::optional<T> until(std::chrono::milliseconds wait = 3000ms) {
        auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            auto e = next(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
            if (!e) return std::nullopt;
            if (auto* t = std::get_if<T>(&*e)) return *t;
        }
        return std::nullopt;
    }

    // Waits for the status `text`; false when another status ends the line first or time runs out.
    bool status(std::string_view text, std::chrono::milliseconds wait = 3000ms) {
        auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            auto s = until<net::Event::Status>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
            if (!s) return false;
            if (s->text == text) return true;
            if (s->text.starts_with("offline")) {
                ADD_FAILURE() << "line ended with \"" << s->text << "\" while waiting for \"" << text << "\"";
                return false;
            }
        }
        return false;
    }

    // The status texts until the session thread ends.
    std::vector<std::string> statuses_to_end(std::chrono::milliseconds wait = 3000ms) {
        std::vector<std::string> out;
        auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            auto e = events.recv_timeout(20ms);
            if (!e && e.error() == engine::sync::RecvError::disconnected) break;
            if (!e) continue;
            seen.push_back(*e);
            if (auto* s = std::get_if<net::Event::Status>(&*e)) out.push_back(s->text);
        }
        return out;
    }
};

}  // namespace net_test

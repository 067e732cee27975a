// The party plug-in in the toolkit's headless app: the party's pictures (solid colours of
// their stored sizes) in the data folder, a user folder of its own, a loose server line whose
// packets the test reads, a hero named Ayla, a 50 ms step per frame, and party frames fed as
// the line's raw frames.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/env.hpp"
#include "engine/time/time.hpp"
#include "frames.hpp"
#include "net/net.hpp"
#include "party/plugin.hpp"
#include "party/systems.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "tests/ui/toolkit.hpp"

namespace party_test {

// clang-format off
inline const std::vector<toolkit_test::Picture> PARTY_PICTURES = {
    {"newui_exit_00.OZT", 36, 29, 200, 0, 0},
    {"newui_Party_Lifebar01.OZJ", 151, 8, 60, 60, 60},
    {"newui_Party_Lifebar02.OZJ", 147, 4, 220, 0, 0},
    {"newui_Party_flag.OZT", 10, 12, 255, 148, 22},
    {"newui_Party_X.OZT", 11, 11, 180, 40, 30},
    {"newui_Party_Back.OZT", 77, 23, 70, 60, 40},
    {"newui_Party_HpBar.OZJ", 69, 3, 230, 30, 20},
};
// clang-format on

class PartyApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        home = std::make_unique<env::Scoped>("XDG_DATA_HOME", user.path().string());
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), PARTY_PICTURES);
        toolkit_test::write_pictures(data.path(), toolkit_test::TABLE_PICTURES);
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(50)));
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<menu::Menu>();
        app.init_resource<windows::Open>();
        app.add_plugins(party::PartyPlugin{});
        app.world().resource_mut<hud::Stats>()->name = "Ayla";
    }
    void TearDown() override {
        Toolkit::TearDown();
        home.reset();
    }

    void feed(const Bytes& frame) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{frame}}}); }
    // The frames sent on the line since the last call; chat lines apart, by their text.
    std::vector<Bytes> sent() {
        drain();
        return std::exchange(frames, {});
    }
    std::vector<std::string> said() {
        drain();
        return std::exchange(lines, {});
    }
    party::Party& members() { return w().resource<party::Party>(); }
    std::filesystem::path user_file(std::string_view name) const { return user.path() / "vorn-client" / name; }
    void write_user(std::string_view name, std::string_view text) {
        std::filesystem::create_directories(user_file(name).parent_path());
        std::ofstream(user_file(name)) << text;
    }
    std::string read_user(std::string_view name) const {
        std::ifstream in(user_file(name));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    support::TempDir user{"party-user"};
    std::unique_ptr<env::Scoped> home;
    std::optional<net::Net::Loose> line;

private:
    void drain() {
        while (auto p = line->packets.try_recv()) {
            if (p->size() > 13 && (*p)[2] == 0x00) lines.emplace_back(p->begin() + 13, p->end() - 1);
            else frames.push_back(std::move(*p));
        }
    }
    std::vector<Bytes> frames;
    std::vector<std::string> lines;
};

}  // namespace party_test

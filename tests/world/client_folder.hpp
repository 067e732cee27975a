// The data folder of an end-to-end client run: a web front that answers the version check,
// and the switches that log "hero" in and enter with "Knight" by themselves.
#pragma once

#include <memory>

#include "support/http/test_http.hpp"
#include "world/fixture.hpp"

namespace world_test {

class ClientFolder : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        front = testhttp::Server::start([](const testhttp::Request& r) {
                    return r.path == "/version" ? testhttp::Reply{200, ""} : testhttp::Reply{404, ""};
                }).value();
        set("VORN_FRONT", front->host_port());
        set("VORN_USER", "hero");
        set("VORN_CHAR", "Knight");
        set("VORN_PASS", std::nullopt);
        set("VORN_OFFSCREEN", std::nullopt);
    }

    // World 1 as one grass field, and the player models: what a run that enters the world needs.
    void write_grass_world() {
        Planes p;
        p.layer2.assign(65536, 255);
        p.write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 170, 40);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
    }

    std::unique_ptr<testhttp::Server> front;
};

}  // namespace world_test

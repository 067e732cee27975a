// Scratch folder and a clean environment for start-up tests: every variable that the
// address, window and folder rules read is cleared, HOME points into the scratch folder,
// all restored afterwards.
#pragma once

#include "support/sandbox/sandbox.hpp"

namespace startup_test {

class Clean : public support::Sandbox {
protected:
    Clean()
        : Sandbox("vorn-startup", {"VORN_SERVER", "VORN_WORLD", "VORN_SIZE", "VORN_USER", "VORN_OFFSCREEN", "VORN_DATA",
                                   "VORN_BUNDLE_DATA", "VORN_OVERLAY", "VORN_READS", "VORN_STORE", "VORN_CENSUS",
                                   "VORN_TELEMETRY", "XDG_DATA_HOME"}) {}

    void SetUp() override {
        Sandbox::SetUp();
        set("HOME", (root / "home").string());
    }
    std::filesystem::path user() const { return root / "home" / ".local" / "share" / "vorn-client"; }
};

}  // namespace startup_test

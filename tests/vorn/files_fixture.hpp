// Test fixture for the folder rules: a scratch folder and a clean environment (every
// variable the folder rules read is cleared and restored afterwards).
#pragma once

#include "support/sandbox/sandbox.hpp"
#include "vorn/files.hpp"

namespace vorn_test {

class Folders : public support::Sandbox {
protected:
    Folders()
        : Sandbox("vorn-files", {"VORN_DATA", "VORN_BUNDLE_DATA", "VORN_OVERLAY", "VORN_READS", "XDG_DATA_HOME", "HOME"}) {}
    // A test that kept the folders leaves none kept behind.
    void TearDown() override {
        vorn::internal::forget_folders();
        Sandbox::TearDown();
    }
};

}  // namespace vorn_test

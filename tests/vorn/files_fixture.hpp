// Test fixture for the folder rules: a scratch folder and a clean environment (every
// variable the folder rules read is cleared and restored afterwards).
#pragma once

#include "support/sandbox/sandbox.hpp"

namespace vorn_test {

class Folders : public support::Sandbox {
protected:
    Folders()
        : Sandbox("vorn-files", {"VORN_DATA", "VORN_BUNDLE_DATA", "VORN_OVERLAY", "VORN_READS", "XDG_DATA_HOME", "HOME"}) {}
};

}  // namespace vorn_test

// The app state that gates the client: the login screen, character select, or playing.
// Kept apart from login.hpp so modules that only test the state include nothing else.
#pragma once

#include <cstdint>

namespace login {

enum class Screen : std::uint8_t {
    Login,    // server list and account form
    Select,   // the account's characters
    Playing,  // in the world
};

}  // namespace login

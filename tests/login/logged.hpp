// The log lines of login that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::login {

// The forest as it is built.
inline constexpr support::Logged CLEARING{"select_forest: clearing, {} trunks, {} rays, {} ferns, {} branches, {} bushes"};
// A file of the screens' scenes that is missing, warned once.
inline constexpr support::Logged MISSING{"login: {} is missing"};
// The page shown or not: no browser opens in developer runs.
// The front's answer to a registration, as the form shows it.
inline constexpr support::Logged REGISTERED{"login: register: {}"};
inline constexpr support::Logged PRE_REGISTER{"login: new players go to the web site to pre-register ({})"};
// The select stage as it is built.
inline constexpr support::Logged SELECT_STAGE{"login: select stage, camera {} ahead {} up, slots {} apart"};
// A slot's light as it changes, not every frame of its pulse.
inline constexpr support::Logged SLOT_LIGHT{"login: slot {} light {:.1f}"};

// A dial of the game server while it is down.
inline constexpr support::Logged REDIAL{"login: dialling the down server again"};

// The account's characters, once a login went through.
inline constexpr support::Logged CHARACTERS{"login: characters: {}"};

}  // namespace logged::login

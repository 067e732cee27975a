// gold_look::GoldLookPlugin: murderers' name colours and red light, the Gold Members' gilded
// look and crown. The pieces are declared in gold_look/gold_look.hpp.
#pragma once

#include "engine/app/fwd.hpp"

namespace gold_look {

struct GoldLookPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace gold_look

// The global texts the HUD tests look up.
#pragma once

#include <vector>

#include "support/texts/texts.hpp"

namespace hud_test {

inline const std::vector<test_texts::Record> TEXTS = {
    {351, "Arrows %d (%d)"}, {352, "Bolts %d (%d)"},   {358, "Life: %d/%d"},   {359, "Mana: %d/%d"},
    {1219, "Guard"},         {1220, "Hunt"},           {1221, "Follow"},       {1222, "Strike"},
    {2299, "h"},             {2300, "m"},              {2301, "s"},            {2308, "under a minute"},
    {2533, "Time left: %s"},
};

}  // namespace hud_test

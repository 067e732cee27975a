// The tip lines of the title showcase: thirteen for every platform, then eight for the
// keyboard and mouse or eight for phones; the update panel shows the one chosen at start.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace showcase {

// Holds fixed tip texts and picks one of them from a number. A platform's tips form one numbered
// run, the common list first and then the desktop or the phone list, so a single index covers
// both. tip_for does the choosing and keeps no state: the same seed and platform give the same tip
// again. The views it returns point at string literals, so they stay valid for the whole run.
inline constexpr std::array<std::string_view, 13> COMMON_TIPS{
    "Trading and personal stores open at level 6.",
    "Global chat opens at level 10. Start a line with /post and the whole server hears you.",
    "Think before you spend stat points. A Stat Reset from the Kessa Gold shop takes them back, but only once every 3 days.",
    "Not sure what an item or monster does? Look up in the Command Window opens its wiki page.",
    "From level 20 the Helper hunts, drinks potions and picks up drops for you. It costs Zen by the minute.",
    "Keep some Zen back for potions before you spend it all on gear.",
    "A plain click never hits another player unless they have turned outlaw.",
    "Sail from Dodiduze's pier at level 60 and you land in Dideredorev, an island the original game never had.",
    "The Golden Kessa roams the new lands at random times, and the whole server can join the hunt.",
    "Golden invasions come with no warning. Whoever is out hunting finds them first.",
    "The Yeti King, Glacier Colossus, Aurora Queen and Frost Dragon wait in the new lands. Bring a party.",
    "An Elf's summons fight beside her, follow her to every map and grow stronger with her buffs.",
    "Golden Member gives every character on your account 35% more experience, 15% more drops and a gold crown by their name.",
};
static_assert(COMMON_TIPS.size() == 13);

// The number of strings has to match the size in the type. One too many does not compile, while
// one too few leaves an empty view at the end of the array.
inline constexpr std::array<std::string_view, 8> DESKTOP_TIPS{
    "Press Z to start the Helper, and Z again to stop it.",
    "Lost far from town? M lists every map you can warp to. Click one and you are there.",
    "D opens the Command Window: party, guild, trade and the rest as buttons.",
    "Enter opens the chat line. Start with ~ to talk to your party, or @ for your guild.",
    "F1 lists every key and chat command.",
    "Save a line with /1 hello, then Alt and 1 say it for you.",
    "Hold Ctrl and click to attack a player. Press N, then click anything to look it up.",
    "Open the map with Tab, then Ctrl and click a spot: your party sees a ping where to meet.",
};
static_assert(DESKTOP_TIPS.size() == 8);

inline constexpr std::array<std::string_view, 8> PHONE_TIPS{
    "Drag a finger on the world to walk. Lift it to stop.",
    "Tap the coordinates in the top left to open the Move list and warp to another map.",
    "Tap another player to trade, invite them to your party, whisper or add them as a friend.",
    "Drag from the skill button toward the target to aim, then lift your finger to cast.",
    "The Map button under the coordinates shows where you are. The Chat button sits over your potion slots.",
    "Phone getting warm? Menu, then Option: a lower frame rate and 3D resolution keep it cool.",
    "Open the map and tap a spot to ping it: your party sees where to meet.",
    "The PvE / PvP switch keeps you from hitting a player by mistake.",
};
static_assert(PHONE_TIPS.size() == 8);

// Counts the desktop list but serves phones too, so the phone list needs the same length. With a
// shorter one the highest indices would reach past its end; with a longer one its last tips would
// never be chosen.
inline constexpr std::size_t TIP_COUNT = COMMON_TIPS.size() + DESKTOP_TIPS.size();

// The tip for a start seed: entry (seed >> 3) mod 21 of the common tips followed by the
// desktop or the phone ones.
inline std::string_view tip_for(std::uint32_t seed, bool phone) {
    // The shift drops the low three bits, so eight seeds in a row share a tip: 96 to 103 all give
    // 12, the last common tip, and 104 gives 13, the first platform tip.
    const std::size_t i = (seed >> 3) % TIP_COUNT;
    if (i < COMMON_TIPS.size()) return COMMON_TIPS[i];
    // Here i is 13 to 20, which becomes 0 to 7.
    return (phone ? PHONE_TIPS : DESKTOP_TIPS)[i - COMMON_TIPS.size()];
}

}  // namespace showcase

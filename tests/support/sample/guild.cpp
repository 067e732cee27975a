// The sample's guild pictures (the notices tab, the maker's name box, the editor's squares and
// lines, the war score's ground) and its own wording of the guild's numbered texts.
#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

void put(Sink& out, std::string_view name, const tf::Pic& p) {
    const bool jpeg = name.ends_with(".OZJ");
    out.put(fmt::format("Data/Interface/{}", name), jpeg ? tf::ozj(p) : tf::ozt(p));
}

}  // namespace

void guild_pictures(Sink& out) {
    put(out, "newui_guild_tab03.OZT", panel(63, 25, {110, 80, 40}));
    put(out, "newui_guildmakeeditbox.OZT", panel(108, 23, {25, 25, 30}));
    put(out, "InventoryBox2.OZJ", panel(32, 35, {90, 80, 60}));
    put(out, "Trading_line.OZJ", filled(190, 10, {170, 140, 80}));
    put(out, "Item_Back01.OZJ", filled(4, 210, {170, 140, 80}));
    put(out, "newui_Figure_ground.OZT", panel(131, 70, {30, 30, 40}, 200));
}

std::vector<test_texts::Record> guild_texts() {
    return {{180, "Guild"},          {181, "Found a guild of your own?"}, {182, "Name"},
            {183, "Left: paint"},    {184, "Right: erase"},               {185, "You are not in a guild."},
            {186, "A guild master"}, {187, "founds one for you."},        {188, "Disband"},
            {189, "Leave"},          {390, "The name is too short."},     {391, "Letters and digits only."},
            {426, "Paint a mark first."}, {427, "Security code"},         {429, "asks you to join the guild."},
            {1022, "Server"},        {1256, "Score: %d"},                 {1300, "Master"},
            {1301, "Assistant"},     {1302, "Battle master"},             {1303, "Create"},
            {1305, "Next"},          {1306, "Back"},                      {1307, "Rank"},
            {1308, "Dismiss"},       {1309, "Expel"},                     {1310, "Members: %d"},
            {1321, "Rival"},         {1323, "Guild notices"},             {1330, "Members"},
            {1332, "Guild page"},    {1352, "Alliance"},                  {1361, "none"},
            {1362, "Members: %d / %d"}, {1389, "Name"},
            {1976, "A guild stands by its mark."}};  // the guild master says it now and then
}

}  // namespace sample::internal

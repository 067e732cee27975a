// The sample's guild pictures (the notices tab, the maker's name box, the editor's squares and
// lines, the war score's ground) and its own wording of the guild's numbered texts.
#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// Stores one interface picture under its bare file name, with the folder added here and the
// encoding taken from the name. The unnamed namespace keeps this function local to the file, so
// the functions of the same name in the HUD's and the helper window's files do not clash with it,
// and a change here does not reach them.
void put(Sink& out, std::string_view name, const tf::Pic& p) {
    // Only capital .OZJ counts here, whereas the helper window's version also accepts .ozj. A
    // lower-case name passed to this one would be encoded by tf::ozt.
    const bool jpeg = name.ends_with(".OZJ");
    // The name goes into the path unchanged, so its spelling and case are those of the stored
    // file.
    out.put(fmt::format("Data/Interface/{}", name), jpeg ? tf::ozj(p) : tf::ozt(p));
}

}  // namespace

// Builds each picture on the spot and hands it straight to put, so nothing is shared between the
// calls and their order does not matter. Three names end in .OZT and three in .OZJ, so both
// encoders are used.
void guild_pictures(Sink& out) {
    put(out, "newui_guild_tab03.OZT", panel(63, 25, {110, 80, 40}));
    put(out, "newui_guildmakeeditbox.OZT", panel(108, 23, {25, 25, 30}));
    put(out, "InventoryBox2.OZJ", panel(32, 35, {90, 80, 60}));
    // A lying strip, 190 wide and 10 high. It shares its colour with the upright strip below, 4
    // wide and 210 high, so recolouring one means recolouring the other to keep the lines alike.
    put(out, "Trading_line.OZJ", filled(190, 10, {170, 140, 80}));
    put(out, "Item_Back01.OZJ", filled(4, 210, {170, 140, 80}));
    // Unlike the other panels here, this one passes a value after its colour instead of leaving
    // that argument to its default.
    put(out, "newui_Figure_ground.OZT", panel(131, 70, {30, 30, 40}, 200));
}

// Returns a fresh list on each call, holding every number once. Number 1022 also stands in
// friends_texts with the same wording, so a change to it has to be made in both lists.
std::vector<test_texts::Record> guild_texts() {
    // Entries are grouped by subject, not sorted: 533 stands between 526 and 527, and 1637 between
    // 1384 and 1386. Search the whole list before adding a number. Some sentences are split over
    // several entries and must still read as one: 186 runs on into 187, 1259 into 1260, and 1280
    // can be followed by 1281 or 1282. Placeholders have to keep their count and type: 1310 takes
    // one integer, 1362 two, and 1314 two strings, the first for whoever changes and the second
    // for what they become.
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
            {1976, "A guild stands by its mark."},  // the guild master says it now and then
            // The alliance page: its help lines without an alliance, its two buttons.
            {1257, "Your guild is in no alliance."}, {1258, "Alliances:"},
            {1259, "a guild master asks another"},   {1260, "master in the command window;"},
            {1261, "the first guild heads them."},   {1262, "Rivals:"},
            {1263, "a master names a rival guild"},  {1264, "whose players show in red."},
            {1265, "Marks of allied guilds"},        {1266, "stand side by side here."},
            {1267, "Leave from this page."},         {1422, "Remove"}, {1324, "Leave"},
            // The master's questions: ranks, expelling, disbanding.
            {1311, "Assistant"}, {1312, "Battle master"}, {1314, "%s becomes %s."}, {1315, "Change the rank?"},
            {1363, "Disband the guild?"}, {1364, "Every member leaves"}, {1365, "and the mark is lost."},
            {1366, "This cannot be undone."}, {1367, "Member %s:"}, {1368, "take the rank away?"},
            {1369, "send them away?"}, {1423, "Guild %s:"},
            {1270, "The guild heading an alliance cannot disband."},
            {1271, "The guild heading an alliance cannot leave it."},
            // What the server answers: joining, expelling, founding.
            {503, "The player turned the guild down."}, {504, "A new member joined the guild."},
            {505, "That player is in a guild already."}, {506, "The guild has no room left."},
            {508, "That player does not answer."}, {509, "Only the guild master invites."},
            {510, "No guild invitations here."}, {511, "Nobody was sent away."},
            {512, "You are out of the guild."}, {513, "The security code is wrong."},
            {514, "Only the guild master can do that."}, {515, "The guild is disbanded."},
            {516, "The guild could not be founded."},
            // Guild wars and matches.
            {430, "The guild %s challenges yours."}, {431, "Fight a guild war?"}, {432, "Play a match?"},
            {519, "The war was turned down."}, {520, "The challenge is on its way."},
            {521, "That guild is not in view."}, {522, "That guild is at war already."},
            {523, "Only a guild master declares war."}, {524, "An allied guild cannot be fought."},
            {525, "The other master is away."}, {526, "The war with %s begins!"},
            {533, "The match with %s begins!"}, {527, "The war ends in a draw."},
            {528, "Your guild won the war!"}, {529, "Your guild lost the war."},
            {530, "The war is called off."}, {531, "The other guild gave up."}, {532, "Your guild gave up."},
            {480, "The war was stopped."},
            // Alliances and rivalries: the questions, the answers, the tag line suffixes.
            {1280, "The guild %s"}, {1281, "asks for an alliance."}, {1282, "leaves the alliance."},
            {1283, "Do you agree?"}, {1284, "The guild %s"}, {1285, "ends the rivalry."},
            {1286, "names your guild its rival."}, {1328, "The request was turned down."},
            {1381, "The alliance is formed."}, {1382, "The alliance is ended."},
            {1383, "The rivalry is declared."}, {1384, "The rivalry is over."},
            {1637, "That guild is in an alliance already."}, {1386, "The other master is not in view."},
            {1250, "Only a guild master can ask that."}, {1251, "That player is no guild master."},
            {1252, "The alliance is full."}, {1253, "Your guild heads no alliance."},
            {1254, "That guild is your rival."}, {1255, "That guild is your ally."},
            {1333, "The guild is too small for that."}, {1329, "The other master said no."},
            {1331, "Not while a guild war is on."}, {1287, "A rival cannot be an ally."},
            {1268, "The guild is too young for that."}, {1295, "ally"}, {1296, "alliance head"},
            {1297, "rival"}, {1298, "rival master"}};
}

}  // namespace sample::internal

// The test front's news and content packs: "/news" (the small world's six items), "/seen"
// (a read mark per account, kept at the highest number posted, which it answers) and a pack
// source ("/pack/files.txt", "/pack/<name>" and "/pack/h/<sha256>").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/http/test_http.hpp"

namespace testserver {

struct NewsItem {
    std::uint32_t id;
    std::string_view head, title, text;  // text: "\n" written as backslash-n on the wire
};
// Newest first, as the front sends them.
inline constexpr std::array<NewsItem, 6> WORLD_NEWS = {{
    {6, "30 Dec", "The year's last hunt",
     "On the last evening of the year the monsters of the fields drop twice the zen.\\nMeet by the north gate at "
     "dusk; the guards will show the way to the best hunting grounds."},
    {5, "29 Dec", "Guild banners", "Guild masters may now hang their marks on the walls of the town hall for a week."},
    {4, "29 Dec", "Winter market in Lorencia",
     "Stalls open by the fountain every evening this week.\\nBring your spare jewels and trade them for warm cloaks, "
     "potions and the odd rare wing."},
    {3, "22 Dec", "Server maintenance", "The servers rest on Tuesday from six to eight in the morning."},
    {2, "15 Dec", "New quests in Noria", "Three new quests wait for heroes of level ten and up."},
    {1, "1 Dec", "Welcome to the small world", "A quiet place to try things out."},
}};
std::string news_list();

struct PackFile {
    std::string_view name, body;
};
inline constexpr std::array<PackFile, 3> WORLD_PACK = {{
    {"Data/Interface/pack_a.txt", "first file of the pack\n"},
    {"Data/Interface/pack b.txt", "a name with a space\n"},
    {"Data/Music/theme.txt", "not below Interface\n"},
}};
// "files.txt" of the pack: name, tab, SHA-256, one a line.
std::string pack_list();

// The news, read-mark and pack routes; `log` takes one line a "/seen" post
// ("front: seen <account> <n> -> <mark>").
std::vector<testhttp::Route> news_routes(std::function<void(std::string_view)> log);

}  // namespace testserver

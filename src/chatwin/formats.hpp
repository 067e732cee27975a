// The chat window's file formats, apart from the files: the placement text of
// "chat_window.txt" and the records of a character's history. Pure: text in, a record out,
// and back (chatwin/files.hpp reads and writes the files).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/chatwin/model.hpp"

namespace chatwin {

// [SECTION] Placement

struct Place {
    std::optional<std::array<float, 4>> rect;  // left, top, width, height
    std::uint8_t opacity = 0;                  // 0 = 100 %, 1 = 75 %, 2 = 50 %, 3 = 25 %
    friend bool operator==(const Place&, const Place&) = default;
};

// Every white-space separated word that reads as a decimal number, in order.
std::vector<float> place_from_text(std::string_view text);
// The placement a file's text gives; on the desktop an old four- or five-number file keeps
// at least the default size.
Place place_of(std::string_view text, bool phone);
// "l t w h step 1".
std::string place_text(const Place& place);

// [SECTION] Histories

// The content of one history file.
struct Saved {
    std::vector<Tab> tabs;  // default tabs, then the threads read
    std::size_t selected = 0;
    std::vector<Chan> hidden{Chan::System};
    std::vector<std::string> muted;
    Entries::List entries;
    bool writable = true;  // false: a broken file that could not be set aside stays untouched
};

// The whole file text of a model: thread tabs, selection, kept-out channels, muted names, lines.
std::string history_text(const ChatWin& win, std::span<const std::string> muted, std::span<const Chan> hidden);
// One "L" record, or none.
std::optional<Entry> entry_of(std::string_view line);

// A history's text read by the file's rules. `clean` is false when anything in it is not a
// record of this format (a cut last line, bytes that are no UTF-8, an unknown or broken line).
struct ReadBack {
    Saved saved;
    bool clean = true;
};
ReadBack read_history(std::string_view text);

}  // namespace chatwin

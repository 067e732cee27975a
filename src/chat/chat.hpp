// The chat core's own resources: the chat line's state (Chat), the notice rows (Notices), the
// game-master names (Gms) and the saved messages (Macros). The log, the chat messages and the
// balloons other modules use are in vocab/chat/; the sending helpers in chat/say.hpp, the
// server reader in chat/receive.hpp, the plug-in in chat/plugin.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "caret/caret.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"

namespace chat {

// [SECTION] Resources

// The chat input line's state.
struct Chat {
    std::string text;                // the message being typed
    std::string to;                  // the whisper partner in the name box (at most 10 bytes)
    std::vector<std::string> sent;   // lines sent, oldest first, at most 12, no repeats
    std::vector<std::string> names;  // whisper partners sent to, same rules
    std::size_t sent_at = 0;         // recall position in `sent`
    std::size_t names_at = 0;        // recall position in `names`
    caret::Caret text_caret;         // caret of the message box
    caret::Caret to_caret;           // caret of the name box
    bool on_to = false;              // the name box has the keyboard
    bool whisper = true;             // the name box is switched on
    bool blocked = false;            // incoming whispers are refused
    std::uint8_t channel = 0;        // 0 normal, 1 party, 2 guild
};

// The notice rows over the chat box.
inline constexpr std::size_t MAX_NOTICES = 6;
inline constexpr std::size_t LONG_NOTICE = 64;  // characters from which a notice takes two rows
struct Notices {
    std::deque<std::pair<std::string, std::uint8_t>> rows;  // (text, kind), oldest first
    float idle = 0;                                         // seconds since the last push

    // Adds a notice (two rows when long); kind 0 is drawn green, every other kind orange.
    void push(std::string_view text, std::uint8_t kind);
};

// Players known to be game masters, learnt from the players in view. Bounded: a flood of
// made-up names drops the oldest known ones.
inline constexpr std::size_t MAX_GMS = 256;
class Gms {
public:
    bool has(std::string_view name) const { return index_.contains(name); }
    void insert(std::string_view name);
    void remove(std::string_view name);
    std::size_t size() const { return order_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::deque<std::string> order_;  // oldest first
    std::unordered_set<std::string, Hash, std::equal_to<>> index_;
};

// The saved messages: ten slots of text and when a macro was last said (none yet: the first
// is never held back). Loaded from macro.txt by `load`, written back by `save`.
struct Macros {
    std::array<std::string, 10> slots;
    std::optional<float> last_sent;

    static Macros load();
    // Writes the slots to macro.txt; a failure is logged and the slots stay in memory.
    void save() const;
};

}  // namespace chat

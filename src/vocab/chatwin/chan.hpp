// The chat window's ten channels (chatwin::Chan): their history letters, labels, groups and
// caps, in one table. Plain values; no engine types.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace chatwin {

// One byte. Converts to its Value, so it compares and switches like an enum.
class Chan {
public:
    enum Value : std::uint8_t { General, Party, Guild, Global, Selling, Buying, Lfp, Notice, System, Whisper };
    static constexpr std::size_t COUNT = 10;
    static constexpr std::size_t GROUPS = 11;  // group numbers 0 to 10

    constexpr Chan() = default;
    constexpr Chan(Value v) : v_(v) {}
    constexpr operator Value() const { return v_; }

    // The channel of a history letter ("gpuolbfnsw"); every other character gives none.
    static std::optional<Chan> from_code(char32_t c);
    // The channel at position i of the table (i < COUNT).
    static constexpr Chan at(std::size_t i) { return Chan(static_cast<Value>(i)); }

    char letter() const;
    std::string_view name() const;   // "General" ... "Whisper": the variant's name
    std::string_view label() const;  // tab and target caption
    std::uint8_t group() const;      // channels of one group share one cap
    std::uint16_t cap() const;       // entries of the group that the model keeps
    // Global, Selling, Buying or Lfp: the channels of public posts.
    bool is_public() const { return v_ >= Global && v_ <= Lfp; }

private:
    Value v_ = General;
};

struct ChanRow {
    Chan chan;
    char letter;
    std::string_view name;
    std::string_view label;
    std::uint8_t group;
    std::uint16_t cap;
};

inline constexpr std::array<ChanRow, Chan::COUNT> CHANNELS{{
    {Chan::General, 'g', "General", "General", 0, 300},
    {Chan::Party, 'p', "Party", "Party", 1, 300},
    {Chan::Guild, 'u', "Guild", "Guild", 2, 300},
    {Chan::Global, 'o', "Global", "#chatting", 10, 1000},
    {Chan::Selling, 'l', "Selling", "#selling", 10, 1000},
    {Chan::Buying, 'b', "Buying", "#buying", 10, 1000},
    {Chan::Lfp, 'f', "Lfp", "#looking-for-party", 10, 1000},
    {Chan::Notice, 'n', "Notice", "Announcements", 7, 2000},
    {Chan::System, 's', "System", "System", 8, 500},
    {Chan::Whisper, 'w', "Whisper", "Whisper", 9, 500},
}};
static_assert(CHANNELS.size() == Chan::COUNT, "ten channels");

inline char Chan::letter() const { return CHANNELS[v_].letter; }
inline std::string_view Chan::name() const { return CHANNELS[v_].name; }
inline std::string_view Chan::label() const { return CHANNELS[v_].label; }
inline std::uint8_t Chan::group() const { return CHANNELS[v_].group; }
inline std::uint16_t Chan::cap() const { return CHANNELS[v_].cap; }

// The cap of a group number (0 for a number no channel has).
std::uint16_t group_cap(std::uint8_t group);

// A list of channels as history letters, in list order.
std::string to_text(std::span<const Chan> chans);
// The channels of a text of letters; characters that name no channel are skipped.
std::vector<Chan> from_text(std::string_view letters);

}  // namespace chatwin

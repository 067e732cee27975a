// Reading script files of timed frames and answer rules: a line splitter and strict number and
// hex parsing.
#include "support/server/script_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "net/frames.hpp"

namespace testserver {
namespace {

// Also keeps the conversion to milliseconds small: 86400 s is 86,400,000 ms.
constexpr double MAX_SECONDS = 86400;
// Applies to files only; text handed straight to parse_script is not measured.
constexpr std::uintmax_t MAX_FILE = 1 << 20;

// The words are views into `line`, so they hold only as long as the script's text does.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start at line.size(), and no empty word is added for
        // them.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Strict on purpose of the format: the fixed notation stops at an exponent, and a parse that ends
// before the word does is refused, so "1e3" and "2s" both fail. from_chars does accept "inf" and
// "nan", which the isfinite test turns away.
std::optional<double> seconds(std::string_view w) {
    double v = 0;
    auto [end, err] = std::from_chars(w.data(), w.data() + w.size(), v, std::chars_format::fixed);
    if (err != std::errc{} || end != w.data() + w.size() || !std::isfinite(v) || v < 0 || v > MAX_SECONDS)
        return std::nullopt;
    return v;
}

// The size test comes first, so "7" and "007" are refused; "0x" and "7G" fail because parsing
// stops after one digit.
std::optional<std::uint8_t> hex_byte(std::string_view w) {
    if (w.size() != 2) return std::nullopt;
    unsigned v = 0;
    auto [end, err] = std::from_chars(w.data(), w.data() + 2, v, 16);
    if (err != std::errc{} || end != w.data() + 2) return std::nullopt;
    return std::uint8_t(v);
}

// What is wrong with a frame's header and length, or nothing.
std::optional<std::string> frame_fault(const std::vector<std::uint8_t>& f) {
    // f must not be empty. parse_timed and parse_rule both see to that before they call frame_of.
    if (f[0] < net::C1 || f[0] > net::C4) return fmt::format("frame starts with {:02X}, not C1..C4", f[0]);
    const std::size_t h = net::header_len(f[0]);
    if (f.size() <= h) return fmt::format("frame of {} bytes has nothing after its header", f.size());
    // C2 00 18 gives (0 << 8) | 0x18 = 24 bytes, header included.
    const std::size_t len = h == 3 ? (std::size_t(f[1]) << 8) | f[2] : f[1];
    if (len != f.size()) return fmt::format("length field says {} bytes, the line has {}", len, f.size());
    return std::nullopt;
}

// A whole frame of hex words.
std::expected<std::vector<std::uint8_t>, std::string> frame_of(std::span<const std::string_view> w) {
    std::vector<std::uint8_t> out;
    for (std::string_view word : w) {
        auto b = hex_byte(word);
        if (!b) return std::unexpected(fmt::format("\"{}\" is not a byte of two hex digits", word));
        out.push_back(*b);
    }
    if (auto bad = frame_fault(out)) return std::unexpected(*bad);
    return out;
}

std::expected<TimedFrame, std::string> parse_timed(std::span<const std::string_view> w) {
    auto t = seconds(w[0]);
    if (!t) return std::unexpected(fmt::format("\"{}\" is not a time in seconds from 0 to {}", w[0], MAX_SECONDS));
    // Besides giving a clearer message, this keeps an empty frame away from frame_fault, which
    // reads the first byte.
    if (w.size() < 2) return std::unexpected(std::string("no frame bytes after the time"));
    auto f = frame_of(w.subspan(1));
    if (!f) return std::unexpected(f.error());
    // Rounds to the nearest millisecond: "1.5" becomes 1500 and "0.0004" becomes 0.
    return TimedFrame{std::chrono::milliseconds(std::llround(*t * 1000)), std::move(*f)};
}

// "on", the request's first bytes, "->", the answer's frames apart by "|".
std::expected<AnswerRule, std::string> parse_rule(std::span<const std::string_view> w) {
    // w[0] is "on", so the arrow is found at index 1 at the earliest and the range of request
    // bytes below is valid, if perhaps empty.
    const auto arrow = std::ranges::find(w, std::string_view("->"));
    if (arrow == w.end()) return std::unexpected(std::string("no \"->\" between the request's bytes and the answer"));
    AnswerRule out;
    for (std::string_view word : std::span(w.begin() + 1, arrow)) {
        if (word == "??") {
            // An empty optional stands for "any byte"; matches() skips it.
            out.starts.emplace_back();
        } else if (auto b = hex_byte(word)) {
            out.starts.emplace_back(*b);
        } else {
            return std::unexpected(fmt::format("\"{}\" is not a byte of two hex digits or ??", word));
        }
    }
    if (out.starts.empty()) return std::unexpected(std::string("no request bytes before \"->\""));
    if (arrow + 1 == w.end()) return out;  // answered with nothing
    // `at` is the first word of the next frame. After a frame it is set to the bar and the loop's
    // ++at steps over it. A trailing "|" therefore leaves at == w.end(), where find returns the
    // same place, and is reported as a frame without bytes.
    for (auto at = arrow + 1;; ++at) {
        const auto bar = std::find(at, w.end(), std::string_view("|"));
        if (bar == at) return std::unexpected(std::string("an answer frame without bytes"));
        auto f = frame_of(std::span(at, bar));
        if (!f) return std::unexpected(f.error());
        out.frames.push_back(std::move(*f));
        if (bar == w.end()) return out;
        at = bar;
    }
}

}  // namespace

bool AnswerRule::matches(std::span<const std::uint8_t> request) const {
    if (request.size() < starts.size()) return false;
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (starts[i] && *starts[i] != request[i]) return false;
    return true;
}

// The result points into `rules` and is valid only while that storage stays unchanged.
const AnswerRule* rule_for(std::span<const AnswerRule> rules, std::span<const std::uint8_t> request) {
    for (const AnswerRule& r : rules)
        if (r.matches(request)) return &r;
    return nullptr;
}

std::expected<ScriptFile, std::string> parse_script(std::string_view text) {
    ScriptFile out;
    std::size_t number = 0;
    while (!text.empty()) {
        // Counts blank and comment lines as well, so the number in an error is the one an editor
        // shows.
        ++number;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // words() does not split at '\r', so on a CRLF line it would stick to the last word and
        // "6E\r" would fail as a hex byte.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = words(line);
        if (w.empty()) continue;
        if (w[0] == "on") {
            auto r = parse_rule(w);
            if (!r) return std::unexpected(fmt::format("line {}: {}", number, r.error()));
            out.rules.push_back(std::move(*r));
            continue;
        }
        auto f = parse_timed(w);
        if (!f) return std::unexpected(fmt::format("line {}: {}", number, f.error()));
        // Compared after rounding, and only with earlier timed lines; rules in between do not
        // matter. Equal times are allowed and keep the file's order.
        if (!out.timed.empty() && f->at < out.timed.back().at)
            return std::unexpected(fmt::format("line {}: time goes back ({} ms after {} ms)", number, f->at.count(),
                                               out.timed.back().at.count()));
        out.timed.push_back(std::move(*f));
    }
    return out;
}

std::expected<ScriptFile, std::string> load_script(const std::filesystem::path& path) {
    std::error_code ec;
    // Asked before reading, so an oversized file is never loaded; the error_code form reports a
    // missing file without throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::unexpected(fmt::format("{}: cannot read ({})", path.string(), ec.message()));
    if (size > MAX_FILE) return std::unexpected(fmt::format("{}: {} bytes, more than a script may have", path.string(), size));
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit and is reported here, rather than passing for an
    // empty script.
    if (!in && !in.eof()) return std::unexpected(fmt::format("{}: cannot read", path.string()));
    auto frames = parse_script(text);
    if (!frames) return std::unexpected(fmt::format("{}: {}", path.string(), frames.error()));
    return frames;
}

}  // namespace testserver

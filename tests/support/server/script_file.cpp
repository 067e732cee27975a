// Reading script files of timed frames: a line splitter and strict number and hex parsing.
#include "support/server/script_file.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "net/frames.hpp"

namespace testserver {
namespace {

constexpr double MAX_SECONDS = 86400;
constexpr std::uintmax_t MAX_FILE = 1 << 20;

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<double> seconds(std::string_view w) {
    double v = 0;
    auto [end, err] = std::from_chars(w.data(), w.data() + w.size(), v, std::chars_format::fixed);
    if (err != std::errc{} || end != w.data() + w.size() || !std::isfinite(v) || v < 0 || v > MAX_SECONDS)
        return std::nullopt;
    return v;
}

std::optional<std::uint8_t> hex_byte(std::string_view w) {
    if (w.size() != 2) return std::nullopt;
    unsigned v = 0;
    auto [end, err] = std::from_chars(w.data(), w.data() + 2, v, 16);
    if (err != std::errc{} || end != w.data() + 2) return std::nullopt;
    return std::uint8_t(v);
}

// What is wrong with a frame's header and length, or nothing.
std::optional<std::string> frame_fault(const std::vector<std::uint8_t>& f) {
    if (f[0] < net::C1 || f[0] > net::C4) return fmt::format("frame starts with {:02X}, not C1..C4", f[0]);
    const std::size_t h = net::header_len(f[0]);
    if (f.size() <= h) return fmt::format("frame of {} bytes has nothing after its header", f.size());
    const std::size_t len = h == 3 ? (std::size_t(f[1]) << 8) | f[2] : f[1];
    if (len != f.size()) return fmt::format("length field says {} bytes, the line has {}", len, f.size());
    return std::nullopt;
}

std::expected<TimedFrame, std::string> parse_line(std::string_view line) {
    auto w = words(line);
    auto t = seconds(w[0]);
    if (!t) return std::unexpected(fmt::format("\"{}\" is not a time in seconds from 0 to {}", w[0], MAX_SECONDS));
    if (w.size() < 2) return std::unexpected(std::string("no frame bytes after the time"));
    TimedFrame out;
    out.at = std::chrono::milliseconds(std::llround(*t * 1000));
    for (std::size_t i = 1; i < w.size(); ++i) {
        auto b = hex_byte(w[i]);
        if (!b) return std::unexpected(fmt::format("\"{}\" is not a byte of two hex digits", w[i]));
        out.frame.push_back(*b);
    }
    if (auto bad = frame_fault(out.frame)) return std::unexpected(*bad);
    return out;
}

}  // namespace

std::expected<std::vector<TimedFrame>, std::string> parse_script(std::string_view text) {
    std::vector<TimedFrame> out;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (words(line).empty()) continue;
        auto f = parse_line(line);
        if (!f) return std::unexpected(fmt::format("line {}: {}", number, f.error()));
        if (!out.empty() && f->at < out.back().at)
            return std::unexpected(fmt::format("line {}: time goes back ({} ms after {} ms)", number, f->at.count(),
                                               out.back().at.count()));
        out.push_back(std::move(*f));
    }
    return out;
}

std::expected<std::vector<TimedFrame>, std::string> load_script(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::unexpected(fmt::format("{}: cannot read ({})", path.string(), ec.message()));
    if (size > MAX_FILE) return std::unexpected(fmt::format("{}: {} bytes, more than a script may have", path.string(), size));
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return std::unexpected(fmt::format("{}: cannot read", path.string()));
    auto frames = parse_script(text);
    if (!frames) return std::unexpected(fmt::format("{}: {}", path.string(), frames.error()));
    return frames;
}

}  // namespace testserver

// What of the player's own never leaves the machine in a report: the home folder (it holds
// the login name) shortened to "~", the session's password wherever it was typed, and the
// account's character names in the log lines that a report ends with.
#include "bugreport/bugreport.hpp"

#include "engine/base/env.hpp"

#include <algorithm>
#include <mutex>

namespace bugreport {
namespace {

constexpr std::string_view LEFT_OUT = "(left out)";

// The words kept out, shared by the log hook, the frame thread and the crash path.
struct Kept {
    std::mutex lock;
    std::string password;
    std::vector<std::string> names;
};

Kept& kept() {
    static Kept k;
    return k;
}

bool word_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Where a word stands in a line: anywhere, alone (no letter or digit touches it), or as a
// name: alone and inside double quotes, as a field's value (right after "=", ": " or ", "),
// as whom the hero plays ("playing as X") or at the end of what is named after it (a report
// folder "...-X"). The line's first word is its module ("gm: ..."), never a name.
enum class Stands : std::uint8_t { anywhere, alone, as_name };

bool inside_quotes(std::string_view line, std::size_t at) {
    bool in = false;
    for (std::size_t i = 0; i < at; ++i) {
        if (line[i] == '\\') ++i;
        else if (line[i] == '"') in = !in;
    }
    return in;
}

bool stands(std::string_view line, std::size_t at, std::size_t end, Stands how) {
    if (how == Stands::anywhere) return true;
    if ((at > 0 && word_char(line[at - 1])) || (end < line.size() && word_char(line[end]))) return false;
    if (how == Stands::alone) return true;
    const std::string_view before = line.substr(0, at);
    return before.ends_with('=') || before.ends_with(": ") || before.ends_with(", ") || before.ends_with(" as ") ||
           before.ends_with('-') || inside_quotes(line, at);
}

// Every `word` in `line` that stands as `how` asks replaced.
std::string replaced(std::string_view line, std::string_view word, Stands how) {
    if (word.empty()) return std::string(line);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if (at < from || !stands(line, at, end, how)) continue;
        out.append(line.substr(from, at - from)).append(LEFT_OUT);
        from = end;
        at = end - 1;
    }
    out.append(line.substr(from));
    return out;
}

std::string_view trimmed_home(std::string_view home) {
    while (home.size() > 1 && home.ends_with('/')) home.remove_suffix(1);
    return home;
}

// The home folder appears in `line` (read in place: a log line must not copy it).
bool home_in(std::string_view line) {
    const std::string_view home = trimmed_home(env::peek("HOME").value_or(""));
    return home.size() > 1 && line.find(home) != std::string_view::npos;
}

}  // namespace

void keep_out_password(std::string_view password) {
    std::lock_guard g(kept().lock);
    kept().password = std::string(password);
}

void keep_out_names(const std::vector<std::string>& names) {
    std::lock_guard g(kept().lock);
    for (const std::string& n : names)
        if (!n.empty() && std::ranges::find(kept().names, n) == kept().names.end()) kept().names.push_back(n);
}

std::string home_short(std::string_view line, std::string_view home) {
    home = trimmed_home(home);
    if (home.size() <= 1) return std::string(line);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = line.find(home); at != std::string_view::npos; at = line.find(home, from)) {
        const std::size_t end = at + home.size();
        // "/home/ann" in "/home/anna" is another folder.
        if (end < line.size() && line[end] != '/' && word_char(line[end])) {
            out.append(line.substr(from, end - from));
        } else {
            out.append(line.substr(from, at - from)).append("~");
        }
        from = end;
    }
    out.append(line.substr(from));
    return out;
}

std::string left_out(std::string_view line, std::string_view password, const std::vector<std::string>& names) {
    // A short password would match inside other words: then only where it stands alone.
    std::string out = replaced(line, password, password.size() < 6 ? Stands::alone : Stands::anywhere);
    // A name only where it stands as one: an account "gm" leaves the GM console's lines alone.
    for (const std::string& n : names) out = replaced(out, n, Stands::as_name);
    return out;
}

std::string private_parts_out(std::string_view line) {
    std::string password;
    {
        std::lock_guard g(kept().lock);
        password = kept().password;
    }
    return home_short(left_out(line, password, {}), env::raw("HOME").value_or(""));
}

bool has_private_parts(std::string_view line) {
    {
        std::lock_guard g(kept().lock);
        if (!kept().password.empty() && line.find(kept().password) != std::string_view::npos) return true;
    }
    return home_in(line);
}

std::optional<std::vector<std::string>> unshared(std::vector<std::string> lines, bool wait) {
    std::unique_lock g(kept().lock, std::defer_lock);
    if (wait) g.lock();
    else if (!g.try_lock()) return std::nullopt;
    for (std::string& l : lines) l = left_out(l, kept().password, kept().names);
    return lines;
}

}  // namespace bugreport

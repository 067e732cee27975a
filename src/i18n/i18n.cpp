// Translation table: .lang parsing, override folders, tr, fill and plural.
#include "i18n/i18n.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

#include <filesystem>

namespace i18n {
namespace {

// Turns .lang text into one key-to-text table and answers lookups from it. On its first call
// table() gathers the language candidates and the folders and hands them to build, which picks a
// code, parses the base text and then lays each folder's file over it. tr and plural read the
// finished table, and plural passes its template through fill. Nothing writes to the table once
// build has returned, so readers share it without a lock.
constexpr std::string_view SUPPORTED[] = {"en"};

// A backslash takes the next character with it: n and t become newline and tab, any other
// character stands for itself. An escaped backslash followed by n therefore gives a backslash and
// an n, not a newline.
std::string unescape(std::string_view t) {
    if (t.find('\\') == std::string_view::npos) return std::string{t};
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c != '\\' || i + 1 == t.size()) {
            out.push_back(c);
            continue;
        }
        char n = t[++i];
        out.push_back(n == 'n' ? '\n' : n == 't' ? '\t' : n);
    }
    return out;
}

void parse_line(std::string_view line, Texts& into) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = text::trim_start(line);
    if (rest.empty() || rest.front() == '#') return;
    std::string_view key, value;
    // The first " = " splits the line, so "a = b = c" gives the key "a" and the value "b = c".
    if (auto sep = rest.find(" = "); sep != std::string_view::npos) {
        key = rest.substr(0, sep);
        value = rest.substr(sep + 3);
    } else if (rest.ends_with(" =")) {
        key = rest.substr(0, rest.size() - 2);
    } else {
        return;
    }
    key = text::trim(key);
    // One outer pair of quotes comes off before unescape runs, so an escaped quote inside
    // survives. The size test keeps a lone quote from counting as both ends.
    if (value.size() > 1 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    into.insert_or_assign(std::string{key}, unescape(value));
}

std::optional<std::string> system_language() {
    // The first variable that is not empty wins, even if code_of rejects it later: with LC_ALL=de
    // and LANG=en the result is "de".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto v = env::raw(var); v && !v->empty()) return v;
    }
    return std::nullopt;
}

// The supported language a candidate names, if any.
std::optional<std::string> code_of(std::string_view candidate) {
    std::string_view s = text::trim(candidate);
    // "en_US.UTF-8" is cut at the first mark to "en"; without a mark the whole text stays.
    s = s.substr(0, s.find_first_of("-._"));
    std::string code{s};
    for (auto& ch : code)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    for (auto sup : SUPPORTED)
        if (code == sup) return code;
    return std::nullopt;
}

}  // namespace

// The table is built once, so a bad file is said once; the client never writes it.
std::optional<std::string> language_file() {
    constexpr std::string_view FILE = "language.txt";
    auto bytes = vorn::read_user_file(FILE);
    if (!bytes) {
        std::error_code ec;
        const auto path = vorn::user_dir() / FILE;
        // A missing file is normal and stays quiet. exists follows links, so is_symlink is needed
        // to notice a link whose target is gone.
        if (std::filesystem::exists(path, ec) || std::filesystem::is_symlink(path, ec))
            engine::log::warn("i18n: {} cannot be read ({}); the system's language is used", FILE, bytes.error());
        return std::nullopt;
    }
    std::string text{bytes->begin(), bytes->end()};
    if (!text::is_utf8(text) || !code_of(text)) {
        engine::log::warn("i18n: {} names no language the client has ({}); the system's language is used", FILE,
                          text::debug_cut(text::lossy(text), 40));
        return std::nullopt;
    }
    return text;
}

namespace {

std::vector<std::optional<std::string>> candidates() {
    std::vector<std::optional<std::string>> c;
    c.push_back(env::text("VORN_LANG"));
    c.push_back(language_file());
    c.push_back(system_language());
    return c;
}

std::vector<std::string> override_folders() {
    std::vector<std::string> f;
    f.push_back(vorn::originals_dir().string());
    f.push_back(vorn::user_dir().string());
    return f;
}

// Looks up a key in the table without falling back.
const std::string* find(const Table& t, std::string_view key) {
    auto it = t.texts.find(key);
    return it == t.texts.end() ? nullptr : &it->second;
}

}  // namespace

void parse_into(std::string_view text, Texts& into) {
    std::size_t start = 0;
    while (start <= text.size()) {
        auto nl = text.find('\n', start);
        parse_line(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), into);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

std::string choose_code(const std::vector<std::optional<std::string>>& cands) {
    for (auto& c : cands)
        if (c)
            if (auto code = code_of(*c)) return *code;
    return "en";
}

Table build(const std::vector<std::optional<std::string>>& cands, const std::vector<std::string>& folders) {
    Table t;
    t.code = choose_code(cands);
    // The base goes in first and the folders follow in order, so a later file replaces earlier
    // texts and a key it lacks keeps the one it had.
    parse_into(base_text(), t.texts);
    for (auto& folder : folders) {
        std::filesystem::path p = std::filesystem::path(folder) / "lang" / (t.code + ".lang");
        auto bytes = vorn::read(p);
        if (!bytes || !text::is_utf8(*bytes)) continue;
        engine::log::info("i18n: {} keys from {}", t.code, folder);
        parse_into(std::string_view{reinterpret_cast<const char*>(bytes->data()), bytes->size()}, t.texts);
    }
    engine::log::debug("i18n: language {}, {} keys", t.code, t.texts.size());
    return t;
}

const Table& table() {
    // Never freed: background threads may still look texts up while the process exits.
    static const Table* t = new Table(build(candidates(), override_folders()));
    return *t;
}

std::string_view tr(std::string_view key) {
    // A hit points into the table, which is never freed, but a miss returns the caller's own view,
    // valid only as long as the key's characters are. An empty translation is a hit and comes back
    // empty.
    if (auto* s = find(table(), key)) return *s;
    return key;
}

std::string fill(std::string_view templ, const std::vector<Arg>& args) {
    std::string out;
    out.reserve(templ.size() + 16);
    std::size_t i = 0;
    bool closed = true;  // a "}" may still follow
    // Pairs are taken from the left: with n = 3, "{{{n}}}" gives a literal "{", then the value,
    // then a literal "}", so "{3}".
    while (i < templ.size()) {
        char c = templ[i];
        if (c == '{' && i + 1 < templ.size() && templ[i + 1] == '{') {
            out.push_back('{');
            i += 2;
        } else if (c == '}' && i + 1 < templ.size() && templ[i + 1] == '}') {
            out.push_back('}');
            i += 2;
        } else if (c == '{') {
            // Once a search finds no "}", none lies further on, so later braces skip the search
            // and the scan stays linear.
            auto close = closed ? templ.find('}', i + 1) : std::string_view::npos;
            if (close == std::string_view::npos) {
                // An unclosed brace is only itself: doubled braces after it still count.
                closed = false;
                out.push_back(c);
                ++i;
                continue;
            }
            auto name = templ.substr(i + 1, close - i - 1);
            const Arg* hit = nullptr;
            for (auto& a : args)
                if (a.name == name) { hit = &a; break; }
            if (hit) out.append(hit->value);
            else out.append(templ.substr(i, close - i + 1));
            i = close + 1;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string fill(std::string_view templ, std::initializer_list<Arg> args) {
    // The explicit vector picks the other overload; passing args straight on would call this one
    // again without end.
    return fill(templ, std::vector<Arg>(args));
}

std::string plural(std::string_view key, std::int64_t count, std::initializer_list<Arg> args) {
    const Table& t = table();
    std::string form = std::string{key} + (count == 1 ? ".one" : ".other");
    const std::string* templ = find(t, form);
    if (!templ) templ = find(t, std::string{key} + ".other");
    std::vector<Arg> all;
    all.reserve(args.size() + 1);
    // The count goes first because fill takes the first matching name, so it beats an "n" passed
    // by the caller.
    all.emplace_back("n", count);
    all.insert(all.end(), args.begin(), args.end());
    return fill(templ ? std::string_view{*templ} : key, all);
}

}  // namespace i18n

// The docs' lists written from the programs' own tables, beside the client's switch block
// (dev::doc_block): the scripts' switches from the tables in their header comments, and the
// test server's synopsis from its option table. vorn-switches writes them, tests/docs checks
// them. Header-only: the tool and the test share it.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vorn-testserver/options.hpp"

namespace doc_lists {

// One row of a script's switch table: "#   VORN_NAME=VALUE  what it does", continued on
// lines indented further.
struct ScriptSwitch {
    std::string name, value, script, does;
};

// The switch table of a script's header comment (the comment lines before its first command).
inline std::vector<ScriptSwitch> script_switches(std::string_view script, std::string_view text) {
    std::vector<ScriptSwitch> out;
    bool in_row = false;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.starts_with('#')) break;
        const std::size_t eq = line.find('='), gap = line.find("  ", eq == std::string_view::npos ? 0 : eq);
        if (line.starts_with("#   VORN_") && eq != std::string_view::npos && gap != std::string_view::npos &&
            line.find(' ', eq) == gap) {
            const std::size_t does = line.find_first_not_of(' ', gap);
            out.push_back({std::string(line.substr(4, eq - 4)), std::string(line.substr(eq + 1, gap - eq - 1)),
                           std::string(script), std::string(line.substr(does == std::string_view::npos ? line.size() : does))});
            in_row = true;
        } else if (in_row && line.starts_with("#     ")) {
            out.back().does += " " + std::string(line.substr(line.find_first_not_of("# ")));
        } else {
            in_row = false;
        }
    }
    return out;
}

inline constexpr std::string_view SCRIPTS_BEGIN = "<!-- scripts: written by vorn-switches from the headers of scripts/run.sh and scripts/test.sh -->";
inline constexpr std::string_view SCRIPTS_END = "<!-- end of scripts -->";

// The scripts' block: a table of every row, a bar in a cell escaped.
inline std::string scripts_block(const std::vector<ScriptSwitch>& rows) {
    const auto cell = [](std::string_view s) {
        std::string c;
        for (char ch : s) (ch == '|' ? c += "\\|" : c += ch);
        return c;
    };
    std::string out = fmt::format("{}\n\n| switch | script | value | does |\n|---|---|---|---|\n", SCRIPTS_BEGIN);
    for (const ScriptSwitch& r : rows)
        out += fmt::format("| `{}` | {} | `{}` | {} |\n", r.name, r.script, cell(r.value), cell(r.does));
    return out + "\n" + std::string(SCRIPTS_END) + "\n";
}

// `text` with the part from `begin` to the end of `end` (and the line end after it) replaced by
// `block`; none when it holds no such part.
inline std::optional<std::string> replaced(std::string_view text, std::string_view begin, std::string_view end,
                                           std::string_view block) {
    const std::size_t from = text.find(begin);
    const std::size_t to = from == std::string_view::npos ? from : text.find(end, from + begin.size());
    if (to == std::string_view::npos) return std::nullopt;
    std::size_t past = to + end.size();
    if (end.ends_with('>') && past < text.size() && text[past] == '\n') ++past;
    return std::string(text.substr(0, from)) + std::string(block) + std::string(text.substr(past));
}

// docs/tools.md's synopsis of the test server: a code span from "`vorn-testserver [" to its
// closing backquote.
inline constexpr std::string_view SYNOPSIS_BEGIN = "`vorn-testserver [";
inline std::string synopsis_span() { return "`" + testserver_tool::synopsis() + "`"; }

}  // namespace doc_lists

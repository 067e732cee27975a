// docs/switches.md's list of switches and input verbs, written from the switch and verb tables so
// that the two cannot drift apart (tools/vorn-switches writes it, a test compares it).
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dev/switches.hpp"
#include "dev/verbs.hpp"

namespace dev {

namespace {

// A table cell: a bar would end the cell early.
std::string cell(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string code(std::string_view text) { return text.empty() ? std::string() : fmt::format("`{}`", cell(text)); }

// The rows grouped by their features, the groups in the order they first appear.
void switches(std::string& out) {
    out += "| switch | feature | takes | while unset | does |\n|---|---|---|---|---|\n";
    std::vector<std::string_view> groups;
    for (const Switch& s : SWITCHES)
        if (std::ranges::find(groups, s.features) == groups.end()) groups.push_back(s.features);
    for (std::string_view g : groups)
        for (const Switch& s : SWITCHES)
            if (s.features == g)
                out += fmt::format("| `{}` | {} | {} | {} | {} |\n", s.name, cell(s.features), cell(s.format),
                                   cell(s.unset), cell(s.effect));
}

void verbs(std::string& out) {
    out += "| verb | argument | does |\n|---|---|---|\n";
    for (const Verb& v : INPUT_VERBS) out += fmt::format("| `{}` | {} | {} |\n", v.name, code(v.argument), cell(v.effect));
}

}  // namespace

std::string doc_block() {
    std::string out(DOC_BEGIN);
    out += "\n\nEvery `VORN_` environment variable the client reads, read once at start unless said "
           "otherwise. Where a switch takes one number, one whole number, one of a few words or "
           "WIDTHxHEIGHT, a value of another form is logged once at start with the switch's name, and "
           "what its row says while unset holds (`dev: VORN_SIZE=\"800X600\" is not WIDTHxHEIGHT (a "
           "lower-case x); what holds: 1024x768`).\n\n";
    switches(out);
    out += "\n`VORN_INPUT` plays steps separated by `;`, each `TIME VERB [ARGUMENT]`: TIME in seconds "
           "since start, or `+S` after the test bot first struck. Coordinates X,Y are on the 640x480 "
           "virtual screen the interface is laid out on, whatever the window's size (the bottom bar, "
           "from y 429 down, by its own scale); the verbs that start with `p` take window pixels. A "
           "step with an unknown verb is logged and skipped.\n\n";
    verbs(out);
    out += "\n`VORN_TYPE` types its text into whatever has the focus from 2 s on, a character every "
           "0.15 s: `|` is Enter, a tab character is Tab, `~` waits one character's time and `\\~` "
           "types a `~`.\n\n";
    out += DOC_END;
    out += "\n";
    return out;
}

}  // namespace dev

// vorn-testserver's options: its usage line and docs/tools.md's synopsis are written from this
// table (vorn-switches writes the synopsis, tests/docs checks it), and an option that is not in
// it is refused.
#pragma once

#include <string>
#include <string_view>

namespace testserver_tool {

struct Option {
    std::string_view name;
    std::string_view argument;  // empty for a flag
};

inline constexpr Option OPTIONS[] = {
    {"--port", "N"},
    {"--port-file", "FILE"},
    {"--front", "FILE"},
    {"--product", ""},
    {"--name", "NAME"},
    {"--script", "FILE"},
    {"--data", "DIR"},
    {"--account", "NAME:PASSWORD"},
    {"--still", ""},
    {"--alone", ""},
    {"--chat-rooms", "PORT"},
    {"--map", "[NAME=]N"},
    {"--at", "[NAME=]X,Y"},
    {"--market-mute", "SUB"},
    {"--front-market", "live|error|invalid"},
    {"--releases", "DIR"},
    {"--purges", "FILE"},
    {"--gm", ""},
    {"--fortress-opening", ""},
    {"--older", ""},
    {"--castle-period", "N"},
    {"--bags", "N"},
};

// The option named `name`; none for one the program does not take.
inline const Option* option(std::string_view name) {
    for (const Option& o : OPTIONS)
        if (o.name == name) return &o;
    return nullptr;
}

// "vorn-testserver [--port N] [--port-file FILE] ...", the options in the table's order.
inline std::string synopsis() {
    std::string out = "vorn-testserver";
    for (const Option& o : OPTIONS) {
        out += " [";
        out += o.name;
        if (!o.argument.empty()) (out += ' ') += o.argument;
        out += ']';
    }
    return out;
}

}  // namespace testserver_tool

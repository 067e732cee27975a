// vorn-switches: prints docs/switches.md's block of switches and input verbs, written from the
// client's switch table; with --write FILE it puts the block in place of the one FILE holds.
// Usage: vorn-switches [--write docs/switches.md]
#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "dev/switches.hpp"

namespace {

// FILE with its block (from the first marker to the end of the second) replaced; false when
// it has no block.
bool write_into(const char* file, const std::string& block) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const std::size_t from = text.find(dev::DOC_BEGIN);
    const std::size_t end = text.find(dev::DOC_END, from == std::string::npos ? 0 : from);
    if (!in || from == std::string::npos || end == std::string::npos) return false;
    std::size_t to = end + dev::DOC_END.size();
    if (to < text.size() && text[to] == '\n') ++to;
    const std::string out = text.substr(0, from) + block + text.substr(to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << out;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string block = dev::doc_block();
    if (argc == 1) {
        fmt::print("{}", block);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--write") {
        if (write_into(argv[2], block)) return 0;
        fmt::print(stderr, "vorn-switches: {} holds no block between \"{}\" and \"{}\"\n", argv[2], dev::DOC_BEGIN,
                   dev::DOC_END);
        return 1;
    }
    fmt::print(stderr, "usage: vorn-switches [--write docs/switches.md]\n");
    return 2;
}

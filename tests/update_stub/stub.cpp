// A tiny stand-in of the client for the hand-over tests: it runs the hand-over as the client
// does, then says which release folder it runs from, VORN_ORIGIN and its arguments.
#include "update/plugin.hpp"
#include "update/release.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    update::hand_over(std::span<char* const>(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0));
    auto root = update::running_root();
    const char* origin = std::getenv("VORN_ORIGIN");
    std::string args;
    for (int i = 1; i < argc; ++i) args += std::string{i > 1 ? "|" : ""} + argv[i];
    std::printf("stub: release %llu in %s origin=%s args=%s\n",
                static_cast<unsigned long long>(root ? update::release(*root) : 0), root ? root->c_str() : "-",
                origin ? origin : "-", args.c_str());
    return 0;
}

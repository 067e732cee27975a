// Readable names of systems made from plain functions ("login::on_net" rather than a pointer
// type), looked up in the program's own symbol table when a name is first needed (an error
// report, an ordering loop). Linux ELF only; elsewhere, or in a stripped build, the caller
// keeps its type-based name.
#include "engine/ecs/system.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#if defined(__linux__)
#include <cxxabi.h>
#include <elf.h>
#include <link.h>
#endif

namespace engine::ecs::internal {

#if defined(__linux__)
namespace {

struct Where {
    std::uintptr_t addr = 0;
    std::uintptr_t base = 0;
    std::string path;
    bool found = false;
};

int find_object(dl_phdr_info* info, std::size_t, void* data) {
    auto* w = static_cast<Where*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        if (w->addr >= start && w->addr < start + ph.p_memsz) {
            w->base = info->dlpi_addr;
            w->path = (info->dlpi_name && *info->dlpi_name) ? info->dlpi_name : "/proc/self/exe";
            w->found = true;
            return 1;
        }
    }
    return 0;
}

// Reads `n` bytes at `at`; false when the file is shorter.
[[nodiscard]] bool read_bytes(std::ifstream& in, std::uint64_t at, void* out, std::size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    in.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
}

// The symbol table and its string table only, not the whole program image.
std::string symbol_at(std::ifstream& in, std::uint64_t rel) {
    Elf64_Ehdr eh;
    if (!read_bytes(in, 0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
        eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_shentsize != sizeof(Elf64_Shdr))
        return {};
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    if (!read_bytes(in, eh.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return {};
    for (const auto& sh : sections) {
        if (sh.sh_type != SHT_SYMTAB || sh.sh_entsize != sizeof(Elf64_Sym) || sh.sh_link >= sections.size()) continue;
        std::vector<Elf64_Sym> syms(sh.sh_size / sizeof(Elf64_Sym));
        if (!read_bytes(in, sh.sh_offset, syms.data(), syms.size() * sizeof(Elf64_Sym))) return {};
        for (const auto& sym : syms) {
            if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0) continue;
            std::uint64_t size = sym.st_size ? sym.st_size : 1;
            if (rel < sym.st_value || rel >= sym.st_value + size) continue;
            const auto& str = sections[sh.sh_link];
            if (sym.st_name >= str.sh_size) return {};
            std::string name(std::min<std::uint64_t>(str.sh_size - sym.st_name, 4096), '\0');
            in.clear();
            in.seekg(static_cast<std::streamoff>(str.sh_offset + sym.st_name));
            in.read(name.data(), static_cast<std::streamsize>(name.size()));
            name.resize(strnlen(name.data(), static_cast<std::size_t>(in.gcount())));
            return name;
        }
    }
    return {};
}

// "ns::fn[abi:cxx11](args)" -> "ns::fn": cut at the first parenthesis or ABI tag outside
// template brackets.
std::string without_arguments(const std::string& s) {
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') ++depth;
        else if (s[i] == '>') --depth;
        else if ((s[i] == '(' || s.compare(i, 5, "[abi:") == 0) && depth == 0 && i > 0) return s.substr(0, i);
    }
    return s;
}

}  // namespace

std::string function_name_at(const void* fn) {
    Where w;
    w.addr = reinterpret_cast<std::uintptr_t>(fn);
    dl_iterate_phdr(find_object, &w);
    if (!w.found) return {};
    std::ifstream in(w.path, std::ios::binary);
    if (!in) return {};
    std::string mangled = symbol_at(in, w.addr - w.base);
    if (mangled.empty()) return {};
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                               std::free);
    return without_arguments(status == 0 && out ? std::string(out.get()) : mangled);
}
#else
std::string function_name_at(const void*) { return {}; }
#endif

}  // namespace engine::ecs::internal

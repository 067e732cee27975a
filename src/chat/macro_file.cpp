// The text of macro.txt: one slot per line; see chat/macros.hpp.
#include "chat/macros.hpp"

namespace chat {

std::string macro_text(const Macros& m) {
    std::string out;
    for (std::size_t i = 0; i < m.slots.size(); ++i) {
        if (i) out += '\n';
        out += m.slots[i];
    }
    return out;
}

// Carriage returns at a row's end are dropped, on the file's last row too, so no slot keeps
// one to send and every slot reads back as it was written.
void macro_read(Macros& m, std::string_view t) {
    std::size_t slot = 0;
    while (slot < m.slots.size() && !t.empty()) {
        const std::size_t nl = t.find('\n');
        std::string_view row = t.substr(0, nl);
        while (row.ends_with('\r')) row.remove_suffix(1);
        m.slots[slot++] = std::string(row);
        if (nl == std::string_view::npos) break;
        t.remove_prefix(nl + 1);
    }
}

}  // namespace chat

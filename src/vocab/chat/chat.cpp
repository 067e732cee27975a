// What a speech balloon still shows.
#include "vocab/chat/chat.hpp"

namespace chat {

std::vector<std::string_view> Balloon::said(float now) const {
    std::vector<std::string_view> out;
    for (const Row& r : rows)
        if (r.end > now) out.push_back(r.text);
    return out;
}

}  // namespace chat

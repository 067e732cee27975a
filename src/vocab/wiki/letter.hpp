// wiki::OpenLetter, the letter-read window's ask for the wiki's letters page of one letter
// (answered by the wiki's module). Header-only.
#pragma once

#include <string>

namespace wiki {

// Message: the letters page of the letter from `from` sent at `date`.
struct OpenLetter {
    std::string from, date;
};

}  // namespace wiki

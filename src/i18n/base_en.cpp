// The English base text compiled into the program. Each module adds the keys it looks up,
// under a section comment with its name; override files use the same format.
#include "i18n/i18n.hpp"

namespace i18n {

std::string_view base_text() {
    return R"LANG(# Kessa Zuvivaz English texts. One entry a line: key = text.
# "quoted" texts keep spaces at their ends; \n is a line break, \t a tab, \\ a backslash.

# items
items.days.one = {n} day
items.days.other = {n} days

# login
login.to_delete_type = "To delete type "

# menu
menu.the_other_maps_download_while = The other maps download while you play (about 260 MB).\nAll the music and monster sounds too? About 100 MB more. Options can change it later.

# sidebar
sidebar.hunting_tracker = Hunting Tracker
sidebar.level_level = Level {level}
sidebar.dps_now = DPS
)LANG";
}

}  // namespace i18n

// The sidebar tests write "sidebar.txt" in a temporary user folder.
#include "support/sandbox/temp_user_dir.hpp"

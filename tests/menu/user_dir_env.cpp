// The menu tests read and write "options.txt" and "download.txt" in a temporary user folder.
#include "support/sandbox/temp_user_dir.hpp"

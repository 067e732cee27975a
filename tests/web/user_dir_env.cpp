// Keeps this test program away from the real user folder (translations, the account file).
#include "support/sandbox/temp_user_dir.hpp"

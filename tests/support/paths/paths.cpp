/*
 * The build defines both folders as macros; each string is made once, on first call.
 */
#include "support/paths/paths.hpp"

namespace support {

const std::string& source_dir() {
    static const std::string dir = VORN_SOURCE_DIR;
    return dir;
}

const std::string& binary_dir() {
    static const std::string dir = VORN_BINARY_DIR;
    return dir;
}

}  // namespace support

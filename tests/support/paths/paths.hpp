#pragma once
// The repository and the build folder of the test programs.
#include <string>

namespace support {

const std::string& source_dir();
const std::string& binary_dir();

}  // namespace support

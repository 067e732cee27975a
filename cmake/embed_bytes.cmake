# Script mode (cmake -P): writes OUT, a C++ header with the bytes of each file of INPUTS (a
# ;-list) in namespace NS: one array per file, named after the file's stem in upper case with
# "_BYTES" (aim_wheel.png -> AIM_WHEEL_BYTES), and FILES, the (stem, bytes) pairs in the order
# given. Rewrites OUT only when its text changes.
set(text "// Generated at build time from the files named below; edit those, not this.\n#pragma once\n\n#include <cstdint>\n#include <span>\n#include <string_view>\n\nnamespace ${NS} {\n")
set(table "")
foreach(f IN LISTS INPUTS)
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "${f} is missing (scripts/setup.sh installs the packages it comes from)")
  endif()
  file(READ "${f}" hex HEX)
  get_filename_component(stem "${f}" NAME_WE)
  get_filename_component(name "${f}" NAME)
  string(MAKE_C_IDENTIFIER "${stem}" id)
  string(TOUPPER "${id}" id)
  # Sixteen bytes a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND text "\n// ${name}\ninline constexpr std::uint8_t ${id}_BYTES[] = {\n    ${bytes}\n};\n")
  string(APPEND table "    {\"${stem}\", ${id}_BYTES},\n")
endforeach()
string(APPEND text "\nstruct File {\n    std::string_view name;\n    std::span<const std::uint8_t> bytes;\n};\ninline constexpr File FILES[] = {\n${table}};\n")
string(APPEND text "\n}  // namespace ${NS}\n")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")

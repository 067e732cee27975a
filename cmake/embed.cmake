# Script mode (cmake -P): writes OUT, a C++ header with one string constant per file of
# INPUTS (a ;-list) in namespace NS, named after the file's stem in upper case
# (shaders/alpha_test.glsl -> ALPHA_TEST). Rewrites OUT only when its text changes.
set(text "// Generated at build time from the files named below; edit those, not this.\n#pragma once\n\n#include <string_view>\n\nnamespace ${NS} {\n")
foreach(f IN LISTS INPUTS)
  file(READ "${f}" body)
  get_filename_component(stem "${f}" NAME_WE)
  get_filename_component(name "${f}" NAME)
  string(TOUPPER "${stem}" id)
  string(FIND "${body}" ")embed\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${f} holds the raw-string end marker )embed\"")
  endif()
  string(APPEND text "\n// ${name}\ninline constexpr std::string_view ${id} = R\"embed(${body})embed\";\n")
endforeach()
string(APPEND text "\n}  // namespace ${NS}\n")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")

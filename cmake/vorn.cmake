# Helpers that every folder's CMakeLists.txt uses.
#
#   vorn_engine_area(NAME [DEPS ...])   engine/<area>/  -> static library engine_<area>
#   vorn_module(NAME [FOLDERS ...] [DEPS ...])
#                                       src/<module>/   -> static library game_<module>; FOLDERS
#                                       names sibling folders of src/ (without a CMakeLists.txt
#                                       of their own) whose modules are built into this library
#   vorn_support(NAME [DEPS ...])       tests/support/<x>/ -> static library <NAME>
#   vorn_test(NAME [DEPS ...])          tests/<module>/ -> executable <NAME>_test under CTest;
#                                       tests/engine/<area>/ names it engine_<area>
#   vorn_bench(NAME [DEPS ...])         bench/<name>.cpp -> executable <NAME>_bench (not run by tests)
#   vorn_tool(NAME [DEPS ...])          tools/<name>/   -> executable <NAME>
#
# Sources are every .cpp/.c below the calling folder. DEPS are linked PUBLIC.

set(VORN_INCLUDE_DIRS ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)

function(vorn_add_subfolders top)
  vorn_add_folders_below(${CMAKE_SOURCE_DIR}/${top})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${top}/CMakeLists.txt AND NOT top STREQUAL "src" AND NOT top STREQUAL "engine")
    add_subdirectory(${CMAKE_SOURCE_DIR}/${top})
  endif()
endfunction()

# Adds every folder right below DIR that holds a CMakeLists.txt, in name order. A folder that
# only groups others (tests/engine/, tests/support/) calls it with its own path.
function(vorn_add_folders_below dir)
  file(GLOB lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l ${lists})
    get_filename_component(d ${l} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()

# Every .cpp/.c below the calling folder and below each of the given sibling folders.
function(_vorn_sources out)
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(f ${ARGN})
    get_filename_component(d ${CMAKE_CURRENT_SOURCE_DIR}/../${f} ABSOLUTE)
    if(NOT IS_DIRECTORY ${d} OR EXISTS ${d}/CMakeLists.txt)
      message(FATAL_ERROR "${f}: not a sibling folder without a CMakeLists.txt of its own")
    endif()
    list(APPEND dirs ${d})
  endforeach()
  set(srcs)
  foreach(d ${dirs})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/fuzz/")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(_vorn_library target)
  cmake_parse_arguments(A "" "" "DEPS;FOLDERS" ${ARGN})
  _vorn_sources(srcs ${A_FOLDERS})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${VORN_INCLUDE_DIRS})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${VORN_INCLUDE_DIRS})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

function(vorn_engine_area name)
  _vorn_library(engine_${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VORN_ENGINE_LIBS engine_${name})
endfunction()

function(vorn_module name)
  _vorn_library(game_${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VORN_GAME_LIBS game_${name})
endfunction()

# Support libraries are included as "support/<folder>/<file>.hpp", also from benches and tools.
function(vorn_support name)
  _vorn_library(${name} ${ARGN})
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/tests)
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  endif()
endfunction()

# One interface library that links every library registered under the property.
function(vorn_aggregate name property)
  get_property(libs GLOBAL PROPERTY ${property})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

function(vorn_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _vorn_sources(srcs)
  add_executable(${name}_test ${srcs})
  target_include_directories(${name}_test PRIVATE ${VORN_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
  # The source and build folders come from test_paths (support/paths/paths.hpp), not from
  # definitions here: a test's command line names no folder, so its object is cached for all.
  target_link_libraries(${name}_test PRIVATE ${A_DEPS} GTest::gtest GTest::gmock test_main test_paths)
  # Value-parameterised cases are named by their index: a printed value makes names of hundreds
  # of characters, and of bytes that change from build to build. The time limit is a backstop
  # above an end-to-end test's own: a test may run the client twice, each run within
  # sample::RUN_LIMIT.
  gtest_discover_tests(${name}_test
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;VORN_TEST=1"
               TIMEOUT 600)
endfunction()

function(vorn_bench name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(${name}_bench ${CMAKE_CURRENT_SOURCE_DIR}/${name}_bench.cpp)
  target_include_directories(${name}_bench PRIVATE ${VORN_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name}_bench PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

function(vorn_tool name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _vorn_sources(srcs)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${VORN_INCLUDE_DIRS})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# vorn_fuzz(NAME SOURCES files... [LIBS names...] [DEPENDS files...] [SMOKE_RUNS n]
#           [SEEDS kind] [MIN_COVERAGE percent])
# A libFuzzer program compiled by clang beside the g++ build, into <build>/bin/<NAME>
# (clang 14 lacks <expected>, so tests/support/fuzz/expected_shim.hpp stands in for it).
# SEEDS names the seed inputs that tests/support/fuzz/seeds.cpp writes at build time into
# <build>/fuzz-seeds/<NAME>. With SMOKE_RUNS it is built by default and a short run from the
# seeds is a test (cmake/fuzz_smoke.cmake): it fails on a finding, and when the run reaches
# less than MIN_COVERAGE percent of the project code the program links; it prints that figure.
# Without SMOKE_RUNS it is built on request: cmake --build <dir> --target <NAME>.
# The event decoder (net::parse) and what it links, for fuzz targets that check a subsystem's
# own reading of a frame against it; the text helpers that most decoders use.
set(VORN_FUZZ_EVENT_SOURCES ${CMAKE_SOURCE_DIR}/src/net/parse.cpp ${CMAKE_SOURCE_DIR}/src/net/appearance.cpp
    ${CMAKE_SOURCE_DIR}/engine/base/text_utf8.cpp ${CMAKE_SOURCE_DIR}/tests/support/fuzz/log_stub.cpp)
function(vorn_fuzz name)
  cmake_parse_arguments(A "" "SMOKE_RUNS;SEEDS;MIN_COVERAGE" "SOURCES;LIBS;DEPENDS" ${ARGN})
  # Fuzz targets carry the sanitizers themselves: a sanitizer build would only run them twice.
  if(NOT VORN_FUZZ_CXX OR VORN_SANITIZE)
    return()
  endif()
  # Recorded here and built by vorn_fuzz_targets() in the top folder, where one compile of each
  # source serves every target that names it.
  foreach(list SOURCES DEPENDS)
    list(TRANSFORM A_${list} REPLACE "^([^/])" "${CMAKE_CURRENT_SOURCE_DIR}/\\1")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VORN_FUZZ_NAMES ${name})
  foreach(key SMOKE_RUNS SEEDS MIN_COVERAGE SOURCES LIBS DEPENDS)
    set_property(GLOBAL PROPERTY VORN_FUZZ_${name}_${key} "${A_${key}}")
  endforeach()
endfunction()

# The object of one fuzz source, compiled once with clang's coverage and sanitizers (not through
# ccache: its path rewriting would move the file names the smoke runs' coverage reads).
function(_vorn_fuzz_object src depends out_var)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
  if(rel MATCHES "^\\.\\.")
    string(MD5 rel ${src})
  endif()
  set(obj ${CMAKE_BINARY_DIR}/fuzz-obj/${rel}.o)
  get_property(known GLOBAL PROPERTY VORN_FUZZ_OBJECTS)
  if(NOT obj IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY VORN_FUZZ_OBJECTS ${obj})
    set(shim ${CMAKE_SOURCE_DIR}/tests/support/fuzz/expected_shim.hpp)
    # System folders stay implicit: -isystem /usr/include would break #include_next.
    set(includes -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/src)
    foreach(d ${STB_INCLUDE_DIR} ${GLM_INCLUDE_DIR} ${UTFCPP_INCLUDE_DIR})
      if(NOT d STREQUAL "/usr/include")
        list(APPEND includes -isystem ${d})
      endif()
    endforeach()
    get_filename_component(dir ${obj} DIRECTORY)
    add_custom_command(
      OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${VORN_FUZZ_CXX} -std=c++2b -gline-tables-only -O1
              -fsanitize=fuzzer-no-link,address,undefined -include ${shim} ${includes}
              -MD -MF ${obj}.d -c ${src} -o ${obj}
      DEPFILE ${obj}.d
      DEPENDS ${src} ${shim} ${depends}
      COMMENT "Compiling ${rel} for the fuzz targets"
      VERBATIM)
  endif()
  set(${out_var} ${obj} PARENT_SCOPE)
endfunction()

# Every fuzz target recorded by vorn_fuzz: called once, from the top folder, after the tests.
function(vorn_fuzz_targets)
  get_property(names GLOBAL PROPERTY VORN_FUZZ_NAMES)
  foreach(name ${names})
    foreach(key SMOKE_RUNS SEEDS MIN_COVERAGE SOURCES LIBS DEPENDS)
      get_property(A_${key} GLOBAL PROPERTY VORN_FUZZ_${name}_${key})
    endforeach()
    _vorn_fuzz_target(${name})
  endforeach()
endfunction()

# One fuzz target from its recorded arguments (A_*), into <build>/bin/<name>.
macro(_vorn_fuzz_target name)
  set(out ${CMAKE_BINARY_DIR}/bin/${name})
  set(objects "")
  foreach(src ${A_SOURCES})
    _vorn_fuzz_object(${src} "${A_DEPENDS}" obj)
    list(APPEND objects ${obj})
  endforeach()
  list(TRANSFORM A_LIBS PREPEND "-l")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${VORN_FUZZ_CXX} -fsanitize=fuzzer,address,undefined ${objects} ${A_LIBS} -o ${out}
    DEPENDS ${objects}
    COMMENT "Linking fuzz target ${name}"
    VERBATIM)
  set(seeds "")
  if(A_SEEDS)
    set(seed_dir ${CMAKE_BINARY_DIR}/fuzz-seeds/${name})
    set(seeds ${seed_dir}/seeds.txt)
    add_custom_command(
      OUTPUT ${seeds}
      COMMAND vorn_fuzz_seeds ${A_SEEDS} ${seed_dir}
      DEPENDS vorn_fuzz_seeds
      COMMENT "Writing the seed inputs of ${name}"
      VERBATIM)
  endif()
  if(NOT A_MIN_COVERAGE)
    set(A_MIN_COVERAGE 0)
  endif()
  if(A_SMOKE_RUNS)
    add_custom_target(${name} ALL DEPENDS ${out} ${seeds})
    add_test(NAME ${name}_smoke
             COMMAND ${CMAKE_COMMAND} -DFUZZER=${out} -DRUNS=${A_SMOKE_RUNS} -DSEEDS=${seeds}
                     -DMIN_COVERAGE=${A_MIN_COVERAGE} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                     -DWORK_DIR=${CMAKE_BINARY_DIR}/fuzz-work/${name}
                     -P ${CMAKE_SOURCE_DIR}/cmake/fuzz_smoke.cmake)
    set_tests_properties(${name}_smoke PROPERTIES ENVIRONMENT "VORN_LOG=error;UBSAN_OPTIONS=halt_on_error=1")
  else()
    add_custom_target(${name} DEPENDS ${out} ${seeds})
  endif()
endmacro()

# vorn_embed(TARGET HEADER NAMESPACE FILES...): text files compiled into TARGET as string
# constants (see cmake/embed.cmake), included as "HEADER" (relative to <build>/embed).
# Regenerated whenever one of the files changes.
function(vorn_embed target header ns)
  set(out ${CMAKE_BINARY_DIR}/embed/${header})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DINPUTS=${ARGN}" -DNS=${ns} -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding ${header}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/embed)
endfunction()

# vorn_embed_bytes(TARGET HEADER NAMESPACE FILES...): any files (pictures, fonts) compiled
# into TARGET as byte arrays (see cmake/embed_bytes.cmake), included as "HEADER" (relative to
# <build>/embed). Regenerated whenever one of the files changes.
function(vorn_embed_bytes target header ns)
  set(out ${CMAKE_BINARY_DIR}/embed/${header})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DINPUTS=${ARGN}" -DNS=${ns} -P ${CMAKE_SOURCE_DIR}/cmake/embed_bytes.cmake
    DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/embed_bytes.cmake
    COMMENT "Embedding ${header}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/embed)
endfunction()

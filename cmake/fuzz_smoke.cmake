# One short run of a fuzz target from its seed inputs (cmake -P, see vorn_fuzz):
#   FUZZER        the libFuzzer program
#   RUNS          inputs to try after the seeds
#   SEEDS         the list file of seed inputs (empty: none)
#   MIN_COVERAGE  percent of the project edges the program links that the run must reach
#   SOURCE_DIR    the source tree; project code is what lies in it outside tests/
#   WORK_DIR      where a crashing input is written
# Fails on a finding (crash, sanitizer report, trap, time-out) and below MIN_COVERAGE; prints
# "<program>: project edges covered C of T (P %)".
get_filename_component(name ${FUZZER} NAME)
file(MAKE_DIRECTORY ${WORK_DIR})
set(args -runs=${RUNS} -seed=1 -malloc_limit_mb=512 -timeout=10 -print_coverage=1 -artifact_prefix=${WORK_DIR}/)
if(SEEDS)
  list(APPEND args -seed_inputs=@${SEEDS})
endif()
execute_process(COMMAND ${FUZZER} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)

# Square brackets and semicolons in function names would upset CMake's lists.
string(REPLACE "[" "(" out "${out}")
string(REPLACE "]" ")" out "${out}")
string(REPLACE ";" "," out "${out}")
if(NOT rc EQUAL 0)
  string(REGEX REPLACE "\n(COVERED|UNCOVERED)_[^\n]*" "" findings "${out}")
  message(FATAL_ERROR "${name} found a fault (exit ${rc}); input kept in ${WORK_DIR}\n${findings}")
endif()

string(REGEX MATCHALL "(COVERED|UNCOVERED)_FUNC: hits: [0-9]+ edges: [0-9]+/[0-9]+ [^\n]*" funcs "${out}")
set(covered 0)
set(total 0)
foreach(f IN LISTS funcs)
  if(f MATCHES "edges: ([0-9]+)/([0-9]+) .* ([^ ]+):[0-9]+$")
    set(c ${CMAKE_MATCH_1})
    set(t ${CMAKE_MATCH_2})
    set(path ${CMAKE_MATCH_3})
    string(FIND "${path}" "${SOURCE_DIR}/" in_tree)
    string(FIND "${path}" "${SOURCE_DIR}/tests/" in_tests)
    if(in_tree EQUAL 0 AND NOT in_tests EQUAL 0)
      math(EXPR covered "${covered} + ${c}")
      math(EXPR total "${total} + ${t}")
    endif()
  endif()
endforeach()
if(total EQUAL 0)
  message(FATAL_ERROR "${name}: no coverage figures in its output")
endif()
math(EXPR percent "100 * ${covered} / ${total}")
message(STATUS "${name}: project edges covered ${covered} of ${total} (${percent} %)")
if(percent LESS MIN_COVERAGE)
  message(FATAL_ERROR "${name}: ${percent} % of the project edges it links is below ${MIN_COVERAGE} %")
endif()

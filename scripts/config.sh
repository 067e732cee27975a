# Sourced by run.sh and test.sh: the one configuration of a build folder, so that both commands
# share build/ and each object is compiled once, whichever runs first. These are the flags CI
# and the shared compiler cache use. Line tables are enough for a failing test's backtrace and
# build about a quarter faster than full debug information; a folder configured by hand keeps
# the full -g for the debugger.
#   vorn_configure DIR [more cmake arguments]
# The compiler cache keys objects by paths relative to the checkout and not by the build
# folder, so a clone in another place (CI's) reuses what a developer's build compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Warnings are errors here (and so in CI), with the same flags for the cache's sake.
CONFIG_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DVORN_WERROR=ON)
vorn_configure() {
  local dir=$1
  shift
  # A test program's link by mold takes about 650 MB (GNU ld took 2 GB or more).
  cmake -S . -B "$dir" -G Ninja "${CONFIG_FLAGS[@]}" -DVORN_LINK_JOBS="$(vorn_jobs 1024)" "$@" >/dev/null
}

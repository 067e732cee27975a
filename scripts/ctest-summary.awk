# Filters a ctest run for the terminal (scripts/test.sh): one line per failing or skipped test, whose
# output goes to a file of its own under `dir`, a line every 500 tests, and ctest's verdict.
# The whole output is kept beside it by the caller.
function flush() { if (file != "") { close(file); file = "" } }
/^ +Start +[0-9]+: / { flush(); next }
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
  flush()
  split($1, done, "/")
  if (done[1] % 500 == 0) printf "test.sh: %d of %d tests done\n", done[1], done[2]
  if ($0 ~ / Passed +[0-9.]+ sec$/) next
  name = $0
  sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name)
  verdict = name
  sub(/ .*$/, "", name)
  sub(/^[^ ]* \.*/, "", verdict)
  gsub(/^ *\**/, "", verdict)
  gsub(/ +/, " ", verdict)
  safe = name
  gsub(/[^A-Za-z0-9._-]/, "_", safe)
  file = dir "/" safe ".log"
  system("mkdir -p '" dir "'")
  printf "" > file
  printf "%s %s (%s): output in %s\n", (verdict ~ /^Skipped/ ? "SKIPPED" : "FAILED"), name, verdict, file
  next
}
/% tests passed, / { flush(); summary = 1 }
summary { print; next }
file != "" { print > file }

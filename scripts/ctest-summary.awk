# Filters a ctest run for the terminal (scripts/test.sh): one line per failing or skipped test, whose
# output goes to a file of its own under `dir`, a line every 500 tests, and ctest's verdict.
# Before the verdict, each failing test's first failed checks (a few lines each) are shown, so a
# run whose files are gone still says what failed. The whole output is kept beside it by the caller.
function flush() { if (file != "") { close(file); file = "" } }
function keep(line) {
  if (shown[name] >= 16) return
  shown[name]++
  if (length(line) > 240) line = substr(line, 1, 240) " ..."
  checks[name] = checks[name] "    " line "\n"
}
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
  skipped = verdict ~ /^Skipped/
  if (!skipped) failed[++nfailed] = name
  safe = name
  gsub(/[^A-Za-z0-9._-]/, "_", safe)
  file = dir "/" safe ".log"
  system("mkdir -p '" dir "'")
  printf "" > file
  printf "%s %s (%s): output in %s\n", (skipped ? "SKIPPED" : "FAILED"), name, verdict, file
  after = 0
  next
}
/% tests passed, / {
  flush()
  for (i = 1; i <= nfailed; i++)
    if (checks[failed[i]] != "") printf "test.sh: what %s found:\n%s", failed[i], checks[failed[i]]
  summary = 1
}
summary { print; next }
file != "" {
  print > file
  if (skipped) next
  # gtest's "path:line: Failure" and the lines that say what was expected and what came.
  if ($0 ~ /: Failure$/ || $0 ~ /Death test: / || $0 ~ /^\*\*\* / || $0 ~ /(AddressSanitizer|runtime error|terminate called)/) { keep($0); after = 4; next }
  if (after > 0) { keep($0); after-- }
}

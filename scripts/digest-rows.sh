#!/usr/bin/env bash
# Writes tests/support/digest/rows.txt afresh: the row tags of every table digest the tests pin,
# so a digest check that fails later can name the first row that differs. Run it after pinning
# a new or changed table digest, with the table as the design gives it.
# Usage: scripts/digest-rows.sh [build-folder]   (default: build; built beforehand)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
source scripts/jobs.sh
KEEP=$(mktemp -d)
trap 'rm -rf "$KEEP"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VORN_DIGEST_KEEP="$KEEP"
# Only the checks that hold write their tags. When a test fails, the digests no check wrote
# keep the line rows.txt held for them; otherwise those are no longer pinned and go.
passed=1
ctest --test-dir "$BUILD" -j "$(vorn_jobs 512)" --timeout 300 -Q || passed=0
OUT=tests/support/digest/rows.txt
{
  echo "# The row tags of each pinned table digest: digest, row count, two hexadecimal digits per row."
  echo "# Written by scripts/digest-rows.sh; the digest helper reads it when a check fails."
  {
    cat "$KEEP"/*.txt 2>/dev/null || true
    if [ "$passed" = 0 ] && [ -f "$OUT" ]; then
      { echo "#"; cat "$KEEP"/*.txt 2>/dev/null || true; } |
        awk 'NR == FNR { seen[$1] = 1; next } !/^#/ && !($1 in seen)' - "$OUT"
    fi
  } | sort -u
} > "$OUT.new"
mv "$OUT.new" "$OUT"
[ "$passed" = 1 ] || echo "digest-rows: some tests failed; the digests they pin keep their old rows" >&2
echo "digest-rows: $(grep -vc '^#' "$OUT") digests in $OUT"

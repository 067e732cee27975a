#!/usr/bin/env bash
# Installs the Debian packages the client, its tests and benchmarks need, then fetches the
# touch HUD's font (Barlow Semi Condensed Bold, SIL OFL) into .cache/fonts with npm.
# Idempotent: does nothing when every package and the font are already present. The font is
# optional: without it (no network) the build falls back to Liberation Sans Narrow Bold.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config git
  clang libclang-rt-14-dev
  libfmt-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libgbm1
  libglm-dev libmeshoptimizer-dev libstb-dev libfreetype-dev fonts-liberation2 fonts-liberation
  libcurl4-openssl-dev zlib1g-dev libssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libutfcpp-dev libutf8proc-dev
  libvorbis-dev libmpg123-dev
  libsecret-1-dev
  openssh-client xvfb
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# npm may come from elsewhere than Debian; only ask apt for it when there is none.
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# FreeType reads WOFF itself, so the package's file is used as it comes: the latin subset
# (Basic Latin, Latin-1 and the common punctuation).
FONT_PKG=@fontsource/barlow-semi-condensed@5.3.1
FONT_DIR=.cache/fonts
FONT=$FONT_DIR/BarlowSemiCondensed-Bold.woff
fetch_font() {
  local tmp
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  (cd "$tmp" && timeout 120 npm pack --silent "$FONT_PKG" >/dev/null 2>&1) || return 1
  tar -xzf "$tmp"/*.tgz -C "$tmp" package/LICENSE package/files/barlow-semi-condensed-latin-700-normal.woff || return 1
  mkdir -p "$FONT_DIR"
  cp "$tmp/package/LICENSE" "$FONT_DIR/OFL.txt"
  # Moved into place last, so a broken fetch never leaves a partial font for the build.
  cp "$tmp/package/files/barlow-semi-condensed-latin-700-normal.woff" "$FONT.part"
  mv "$FONT.part" "$FONT"
}
if [ ! -s "$FONT" ]; then
  if command -v npm >/dev/null && fetch_font; then
    echo "setup: fetched the touch HUD font into $FONT"
  else
    echo "setup: could not fetch $FONT_PKG with npm; the touch HUD falls back to Liberation Sans Narrow Bold"
  fi
fi

#!/usr/bin/env bash
# Installs the Debian packages the client, its tests and benchmarks need.
# Idempotent: returns at once when every package is already present.
set -euo pipefail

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
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need. As root the
# missing ones are installed; otherwise they are named and the script fails.
set -euo pipefail
packages=(cmake make g++ clang libgtest-dev libgmock-dev libclang-rt-14-dev faketime tmux util-linux time
  nlohmann-json3-dev chromium chromium-driver python3-selenium)
# The run history.
packages+=(libsqlite3-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

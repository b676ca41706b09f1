#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the demo, the Debian package and the
# Windows and 64-bit ARM cross-builds need. As root the missing ones are installed (the
# arm64 architecture added to dpkg first when it is missing); otherwise they are named
# and the script fails. Running it again changes nothing.
set -euo pipefail
packages=(cmake make g++ clang libgtest-dev libgmock-dev libclang-rt-14-dev faketime tmux
          util-linux time
          dpkg-dev file
          mingw-w64 wine wine64
          g++-aarch64-linux-gnu qemu-user
          nlohmann-json3-dev chromium chromium-driver python3-selenium)
# The run history.
packages+=(libsqlite3-dev)
# Libraries of the ARM build, from Debian's multiarch archive.
arm64_packages=(libgtest-dev:arm64 libgmock-dev:arm64 libsqlite3-dev:arm64)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}" "${arm64_packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
add_arm64=false
dpkg --print-foreign-architectures | grep -qx arm64 || add_arm64=true
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if $add_arm64; then
    dpkg --add-architecture arm64
  fi
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  if $add_arm64; then
    echo "Add the ARM architecture first: sudo dpkg --add-architecture arm64 && sudo apt-get update" >&2
  fi
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

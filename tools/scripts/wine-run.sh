#!/usr/bin/env bash
# Runs a Windows program under wine in a private prefix beside the build
# (PEXOR_WINEPREFIX, else build/windows/wineprefix). The prefix is made once, under a
# lock, so tests started together do not all boot wine at the same time.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
export WINEPREFIX="${PEXOR_WINEPREFIX:-$here/build/windows/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko download prompts: nothing here needs them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
unset DISPLAY WAYLAND_DISPLAY
wine=wine
command -v wine >/dev/null 2>&1 || wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot -i >/dev/null 2>&1 || true
      "${wine%wine*}wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"

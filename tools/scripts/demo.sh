#!/usr/bin/env bash
# Generates a small sample host in a temporary directory, runs pexor there (full screen
# in a terminal, plain text otherwise) and shows the report it wrote.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/default"
pexor="$build/pexor"
hostgen="$build/pexor-hostgen"

if [ ! -x "$pexor" ] || [ ! -x "$hostgen" ]; then
  echo "Building pexor first ..."
  cmake --preset default -S "$root" >/dev/null
  cmake --build --preset default -j "$(nproc)" >/dev/null
fi

host="$(mktemp -d "${TMPDIR:-/tmp}/pexor-demo-XXXXXX")"
today="$(date +%F)"
yesterday="$(date -d yesterday +%F)"
echo "Generating a sample host in $host ..."
# Yesterday's pending daily report gets posted to the network spool by this run.
generated="$("$hostgen" --out "$host" --today "$today" --areas 36 --networks 2 \
  --messages 5-400 --max-age 90 --pending-report "$yesterday")"
echo "$generated" | sed '$d'
drive="$(echo "$generated" | tail -n 1)"
drive="${drive#PEXOR_DRIVE_C=}"

echo "Running: cd $host/BBS && PEXOR_DRIVE_C=$drive pexor 1 NETWORKID=2 /FLOW"
[ -t 1 ] && sleep 2  # the full screen clears the terminal: let the line be read
status=0
(cd "$host/BBS" && PEXOR_DRIVE_C="$drive" "$pexor" 1 NETWORKID=2 /FLOW) || status=$?
echo

report="$(find "$host/BBS" -maxdepth 1 -iname pexor.txt -print -quit)"
if [ -n "$report" ]; then
  echo "The report is $report:"
  echo
  # The host writes CP437 with CR LF line ends.
  if command -v iconv >/dev/null; then
    iconv -f CP437 -t UTF-8 "$report" | tr -d '\r'
  else
    tr -d '\r' <"$report"
  fi
else
  echo "pexor ended with status $status and has not written a report yet."
fi
echo
echo "The sample host stays in $host (remove it with: rm -rf '$host')."
exit "$status"

#!/usr/bin/env bash
# Writes the seed inputs of the fuzz corpora (fuzz/corpus/<target>/seed-*) from sample
# hosts of the generator, plus a few hand-made command lines and names. Inputs the
# fuzzers found and were kept stay as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
hostgen="$root/build/default/pexor-hostgen"
corpus="$root/fuzz/corpus"
separator=$'\n#--next-file--#\n'  # between the files of one input, as the targets split it

if [ ! -x "$hostgen" ]; then
  cmake --preset default -S "$root" >/dev/null
  cmake --build --preset default -j "$(nproc)" --target pexor-hostgen >/dev/null
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/pexor-seeds-XXXXXX")"
trap 'rm -rf "$work"' EXIT

host() {  # host NAME generator-options...: a small sample host in $work/NAME
  local name="$1"
  shift
  "$hostgen" --out "$work/$name" --areas 3 --messages 1-3 --users 1 "$@" >/dev/null
}
host dos --networks 2 --pending-report 2024-06-14 --spool 1200
host bare --slots bare --networks 3 --mixed-case --seed 7
host native --slots native --networks 1 --ages 1=0,1501,-3 --ages 2=
host today --networks 1 --pending-report 2024-06-15 --users 2 --sysop "  Lead Blank"

seed() {  # seed TARGET NAME: standard input becomes fuzz/corpus/TARGET/seed-NAME
  mkdir -p "$corpus/$1"
  cat >"$corpus/$1/seed-$2"
}

for h in dos bare native; do
  bbs="$work/$h/BBS"
  { cat "$bbs/syspaths.cfg"; printf '%s' "$separator"; cat "$bbs/main.cfg"; } | seed system_config "$h"
  seed area_list "$h" <"$bbs/database.cfg"
  seed network_list "$h" <"$bbs/DATA/networks.lst"
  seed network_file "$h" <"$bbs/DATA/net.1"
  first_net="$(find "$bbs/MSGS" -iname '*.net' | sort | head -n 1)"
  seed area_network_file "$h" <"$first_net"
  first_base="$(find "$bbs/MSGS" -iname '*.dat' -size +0 | sort | head -n 1)"
  seed message_header "$h" <"$first_base"
  # The report directory, then names as the run spells them.
  report_dir="$(head -c 40 "$bbs/syspaths.cfg" | sed 's/ *$//')"
  printf '%s\n%s\n%s\n%s\n%s\n' "$report_dir" "$report_dir\\DATA\\networks.lst" \
    "$report_dir\\MSGS\\CHAT1.DAT" "$report_dir\\WORK\\pexor.sor" "$report_dir\\PEXOR.TXT" |
    seed dos_names "$h"
done
seed message_header spool <"$work/dos/BBS/DATA/LOCAL.NET"
seed pending_report earlier-day <"$work/dos/BBS/DATA/PEXOR.REP"
seed pending_report today <"$work/today/BBS/DATA/PEXOR.REP"
printf '\r\nno date on the first line\r\n' | seed pending_report empty-first-line
printf 'Jun 2024\r\n' | seed pending_report short-first-line
seed user_file one-user <"$work/dos/BBS/DATA/USERFILE.DAT"
seed user_file two-users <"$work/today/BBS/DATA/USERFILE.DAT"
seed user_file one-byte-short < <(head -c 1047 "$work/dos/BBS/DATA/USERFILE.DAT")
seed system_config short < <(head -c 200 "$work/dos/BBS/syspaths.cfg")
: | seed network_list empty
printf 'Number,Code,Name\r\n3,1,Third\r\n7,2,Seventh\r\n4,1\r\n2,1,Some, Net\r\n1,5,Other\r\n' |
  seed network_list edges
printf '1=LOCAL.CHAT\r\n3=INTL.CHAT Talk about anything\r\n 3=TAG\r\n3= TAG\r\n3\r\nALL=TAG\r\n' |
  seed area_network_file edges
printf 'systemid=1234\r\nnetdir=C:\\NET\\ONE\r\n' | seed network_file netdir
printf 'no equals sign here\rNETDIR=X' | seed network_file first-line

printf '1\0NETWORKID=2' | seed command_line plain
printf '3\0networkid=2\0/FLOW\0/MINIMUMAGE' | seed command_line ordered
printf '  2.5 NetworkId=3.5 /echotag /averageage\r rest' | seed command_line one-argument
printf '257\0XNETWORKID=1 2\0/FLOWERS' | seed command_line big-node
printf -- '-2\0NETWORKID=99999999' | seed command_line negative

printf 'C:\\BBS\nc:/bbs/mixed/readme.txt\nC:\\BBS\\Mixed\\*.TXT\nC:\\BBS\\MIXED\\.hidden\n..\\DATA\\net.1\nD:net.1\nG:NET.2\nE:\\x\nF:\\x\n/tmp\nC:\\..\\..\\BBS\\.\\DATA\\\\NET.?\n\\BBS\\MIXED\\SUB\\DEEP.DAT\nC:' |
  seed dos_names hand-made
echo "Seeds written below $corpus"

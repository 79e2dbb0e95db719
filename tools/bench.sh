#!/usr/bin/env bash
# Benchmark of the whole program on receipts of 1, 10, 100 and 1000 lines, with the printer
# simulator answering at once (no scenario, no journal, no printout) and the receipt log on.
# Natively and, when the Windows build is there, under Wine. For each size: the median wall
# time per run and per line, the median CPU time of the program (user + system) and its peak
# memory (maximum resident set). Not a test: it prints figures and holds no limit.
#
#   tools/bench.sh [runs]      (default 5 runs a size; builds native and windows-x64 first)
set -u
cd "$(dirname "$0")/.."
runs=${1:-5}
sizes=(1 10 100 1000)
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)"; exit 1; }

cmake --preset native >/dev/null 2>&1 || true
cmake --build --preset native --target redevid >/dev/null || exit 1
native=build/native/src/redevid/redevid
windows=build/windows-x64/src/redevid/redevid.exe
simdll=build/windows-x64/sim/com/redevid_sim_com.dll
if [ -f build/windows-x64/build.ninja ]; then
  cmake --build --preset windows-x64 --target redevid redevid_sim_com >/dev/null || exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A receipt of n lines: each 1 x 2.45 at 23 %, the total to match.
receipt() {
  local n=$1
  printf '[HEADER]\r\nNIP=9990001122\r\nCOMMENT 1=ABCDEFGB/1\r\n'
  for ((i = 1; i <= n; i++)); do
    printf '[POSITION%d]\r\nDESCR=Pozycja %d\r\nQUANT=1\r\nPRICE=2.45\r\nVAT=23\r\nVALUE=2.45\r\nUNIT=szt\r\n' "$i" "$i"
  done
  printf '[FOOTER]\r\nTOTAL=%s\r\nCLERK=Kasjer 1\r\n[DRIVER TEST]\r\nCODE=BENCH\r\n' \
    "$(awk -v n="$n" 'BEGIN { printf "%.2f", n * 2.45 }')"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# bench <label> <command...>: runs in a fresh copy of the receipt folder each time.
bench() {
  local label=$1
  shift
  printf '%-8s %6s %12s %14s %12s %10s  %s\n' "$label" lines "wall ms" "wall ms/line" "cpu ms" "peak MB" "outcome"
  for n in "${sizes[@]}"; do
    local dir="$work/$label-$n" times="$work/times"
    : >"$times"
    for ((r = 0; r < runs; r++)); do
      rm -rf "$dir" && mkdir -p "$dir/PARAGONY"
      receipt "$n" >"$dir/PARAGON.INI"
      (cd "$dir" && /usr/bin/time -f '%e %U %S %M' -a -o "$times" "$@" /p1 >/dev/null 2>&1 </dev/null)
    done
    local outcome
    outcome=$(grep -a '^ERROR=' "$dir/STATUS.INI" | tr -d '\r')
    awk '{ print $1 * 1000 }' "$times" | median >"$work/wall"
    awk '{ print ($2 + $3) * 1000 }' "$times" | median >"$work/cpu"
    awk '{ print $4 / 1024 }' "$times" | median >"$work/mem"
    printf '%-8s %6d %12.1f %14.3f %12.1f %10.1f  %s\n' "$label" "$n" "$(cat "$work/wall")" \
      "$(awk -v w="$(cat "$work/wall")" -v n="$n" 'BEGIN { print w / n }')" \
      "$(cat "$work/cpu")" "$(cat "$work/mem")" "$outcome"
  done
}

echo "== native ($runs runs a size; medians)"
bench native "$PWD/$native"

if [ -f "$windows" ] && command -v wine >/dev/null && command -v xvfb-run >/dev/null; then
  echo "== windows-x64 under Wine ($runs runs a size; medians; CPU of the program's process,"
  echo "   Wine's server not counted)"
  export WINEPREFIX=$PWD/build/windows-x64/wineprefix WINEDEBUG=-all LC_ALL=pl_PL.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml=" REDEVID_WINEPREFIX=$WINEPREFIX
  export -f bench receipt median
  export work runs windows simdll
  export sizes_text="${sizes[*]}"
  WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    read -r -a sizes <<<"$sizes_text"
    tools/wine-prefix.sh "$WINEPREFIX" >/dev/null
    wine regsvr32 /s "Z:$PWD/$simdll" >/dev/null 2>&1
    bench wine wine "$PWD/$windows"
  ' 2>&1 | grep -v setlocale
  WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
else
  echo "== windows-x64: not built (cmake --preset windows-x64), or Wine missing; skipped"
fi

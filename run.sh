#!/usr/bin/env bash
# Prints the example receipt on the built-in printer simulator: builds the native program,
# runs it in a scratch copy of examples/receipt, and shows STATUS.INI, the receipt log and what
# the printer printed. An options argument may be given (default: serial port 1 at 9600).
set -eu
cd "$(dirname "$0")"
REDEVID_SETUP=native source tools/setup.sh

# A build folder of its own, without the tests (which need more packages).
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREDEVID_TESTS=OFF >/dev/null
cmake --build build/run --target redevid >/dev/null

work="$PWD/scratch/receipt-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$work"
cp -r examples/receipt/. "$work"
rm -f "$work/PARAGONY/.keep"
export REDEVID_SIM_JOURNAL="$work/journal.txt" REDEVID_SIM_PRINTOUT="$work/printout.txt"
rc=0
(cd "$work" && "$OLDPWD/build/run/src/redevid/redevid" "${1:-/p1,/s9600}") || rc=$?
echo "exit code $rc"

show() {  # the files are Windows-1250
  echo
  echo "== $1"
  iconv -f CP1250 -t UTF-8 "$work/$1" 2>/dev/null || echo "(none)"
  echo
}
show STATUS.INI
for log in "$work"/PARAGONY/LOG/*.LOG; do
  [ -e "$log" ] && show "PARAGONY/LOG/$(basename "$log")"
done
show printout.txt
echo "(working folder: $work)"

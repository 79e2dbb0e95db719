#!/usr/bin/env bash
# Sets up what is missing, builds the four presets and runs every test: native, native with
# sanitizers, and the 64-bit Windows build under Wine. Exits non-zero when anything fails.
set -u
cd "$(dirname "$0")"
source tools/setup.sh

status=0
step() { echo "== $*"; }

step "format check"
if ! git ls-files -co --exclude-standard -- '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror; then
  echo "clang-format: the files above need formatting (clang-format -i)"
  status=1
fi

for preset in native native-asan windows-x64 windows-x86; do
  step "build $preset"
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >"build-$preset.log" 2>&1 || { cat "build-$preset.log"; status=1; continue; }
    rm -f "build-$preset.log"
  fi
  cmake --build --preset "$preset" || status=1
done

step "32-bit release files"
for f in build/windows-x86/src/redevid/redevid.exe; do
  if file "$f" 2>/dev/null | grep -q "PE32 executable"; then
    file "$f"
  else
    echo "$f: missing or not a 32-bit PE file"
    status=1
  fi
done

run_ctest() { ctest --preset "$1" "${@:2}" || status=1; }

step "tests native"
run_ctest native
step "tests native-asan"
ASAN_OPTIONS=detect_leaks=0 run_ctest native-asan

step "tests windows-x64 (Wine)"
export REDEVID_WINEPREFIX="$PWD/build/windows-x64/wineprefix"
# Wine's desktop process must start on the X server the tests use: one started without a
# display leaves every later window creation failing. So the prefix's processes start afresh,
# inside the same virtual screen as the tests.
WINEPREFIX="$REDEVID_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
  'tools/wine-prefix.sh "$REDEVID_WINEPREFIX" && ctest --preset windows-x64' || status=1
WINEPREFIX="$REDEVID_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true

# ctest takes the tests' small disks off again; an interrupted run may have left one.
for preset in native native-asan windows-x64; do
  tools/small-disk.sh unmount "build/$preset/tests/e2e/small-disk" || status=1
done

exit $status

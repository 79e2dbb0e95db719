#!/usr/bin/env bash
# Runs a Windows test program under Wine: Polish ANSI code page, quiet Wine, and a prefix that
# lives in the build folder (REDEVID_WINEPREFIX). Wine's helper processes outlive the program
# and inherit its output, so the output goes through a file: ctest would otherwise wait for
# them to close its pipe.
export LC_ALL=pl_PL.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${REDEVID_WINEPREFIX:?REDEVID_WINEPREFIX is not set}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
out=$(mktemp)
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
rm -f "$out"
exit $rc

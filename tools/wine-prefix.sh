#!/usr/bin/env bash
# Makes the Wine prefix of the Windows tests (once) and starts its Wine server and system
# processes detached from our output, so that test programs start quickly and nothing holds
# a caller's pipe open.
set -u
prefix=$1
export WINEPREFIX=$prefix WINEDEBUG=-all LC_ALL=pl_PL.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
if [ ! -f "$prefix/system.reg" ]; then
  echo "== making the Wine prefix $prefix"
  wineboot -i >/dev/null 2>&1 </dev/null || { echo "wineboot failed"; exit 1; }
fi
# Without a window manager (xvfb) Wine waits two seconds for every managed window to be
# withdrawn, message boxes included: unmanaged windows close at once. And Wine hides names
# beginning with "." (a receipt log without a system number is ".LOG"), which Windows does not.
changed=0
if ! grep -q '"Managed"="N"' "$prefix/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
  changed=1
fi
if ! grep -q '"ShowDotFiles"="Y"' "$prefix/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null 2>&1 </dev/null
  changed=1
fi
if [ $changed = 1 ]; then
  # Processes that started before the settings keep the old ones: start them all afresh.
  wineserver -k >/dev/null 2>&1 </dev/null
  wineserver -w >/dev/null 2>&1 </dev/null
fi
if [ -z "${DISPLAY:-}" ]; then
  # Without a display Wine's desktop process would start headless and stay so, and windows
  # created later under a virtual screen would fail: leave only the server running.
  wineserver -k >/dev/null 2>&1 </dev/null
  wineserver -p >/dev/null 2>&1 </dev/null
  exit 0
fi
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit >/dev/null 2>&1 </dev/null
exit 0

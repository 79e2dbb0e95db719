#!/usr/bin/env bash
# Benchmark of the whole program on receipts of 1, 10, 100 and 1000 lines, with the printer
# simulator answering at once (no scenario, no journal, no printout) and the receipt log on.
# Natively and, when the Windows build is there, under Wine. For each size: the median wall
# time per run and per line, the median CPU time of the program (user + system) and its peak
# memory (maximum resident set). Not a test: it prints figures and holds no limit.
#
#   tools/bench.sh [runs]      (default 7 runs a size; builds native and windows-x64 first)
set -u
cd "$(dirname "$0")/.."
runs=${1:-7}
command -v python3 >/dev/null || { echo "needs python3"; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (apt-get install time)"; exit 1; }

# One program, every size: each run in a fresh copy of the receipt folder. Wall and CPU time
# come from wait4; the peak memory from one more run under GNU time, which measures the
# program alone (a direct child of this script would count the script's memory from before
# its exec).
measure() {
  python3 - "$runs" "$@" <<'EOF'
import os, shutil, statistics, subprocess, sys, tempfile, time

runs, label, cmd = int(sys.argv[1]), sys.argv[2], sys.argv[3:]

def receipt(n):
    out = ["[HEADER]", "NIP=9990001122", "COMMENT 1=ABCDEFGB/1"]
    for i in range(1, n + 1):
        out += [f"[POSITION{i}]", f"DESCR=Pozycja {i}", "QUANT=1", "PRICE=2.45", "VAT=23",
                "VALUE=2.45", "UNIT=szt"]
    out += ["[FOOTER]", f"TOTAL={n * 2.45:.2f}", "CLERK=Kasjer 1", "[DRIVER TEST]", "CODE=BENCH"]
    return ("\r\n".join(out) + "\r\n").encode("cp1250")

print(f"{label:8} {'lines':>6} {'wall ms':>10} {'ms/line':>9} {'cpu ms':>9} {'peak MB':>8}  outcome")
work = tempfile.mkdtemp(prefix="redevid-bench-")
try:
    for n in (1, 10, 100, 1000):
        text, walls, cpus, peaks, outcome = receipt(n), [], [], [], ""
        # The runs, then one more under GNU time for the peak memory.
        for r in range(runs + 1):
            folder = os.path.join(work, "kasa")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(os.path.join(folder, "PARAGONY"))
            with open(os.path.join(folder, "PARAGON.INI"), "wb") as f:
                f.write(text)
            peak = os.path.join(work, "peak")
            timed = ["/usr/bin/time", "-f", "%M", "-o", peak] if r == runs else []
            start = time.perf_counter()
            child = subprocess.Popen(timed + cmd + ["/p1"], cwd=folder, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, _, usage = os.wait4(child.pid, 0)
            if timed:
                with open(peak) as f:
                    peaks.append(int(f.read().split()[-1]) / 1024)
                continue
            walls.append((time.perf_counter() - start) * 1000)
            cpus.append((usage.ru_utime + usage.ru_stime) * 1000)
            with open(os.path.join(folder, "STATUS.INI"), "rb") as f:
                outcome = [l for l in f.read().decode("cp1250").splitlines()
                           if l.startswith("ERROR=")]
        wall = statistics.median(walls)
        print(f"{label:8} {n:6} {wall:10.1f} {wall / n:9.3f} {statistics.median(cpus):9.1f} "
              f"{statistics.median(peaks):8.1f}  {' '.join(outcome)}")
finally:
    shutil.rmtree(work, ignore_errors=True)
EOF
}

if [ "${1:-}" = --wine-inner ]; then
  runs=$2
  tools/wine-prefix.sh "$WINEPREFIX" >/dev/null
  wine regsvr32 /s "Z:$PWD/build/windows-x64/sim/com/redevid_sim_com.dll" >/dev/null 2>&1
  measure wine wine "$PWD/build/windows-x64/src/redevid/redevid.exe"
  exit
fi

cmake --preset native >/dev/null 2>&1 || true
cmake --build --preset native --target redevid >/dev/null || exit 1
echo "== native ($runs runs a size; medians)"
measure native "$PWD/build/native/src/redevid/redevid"

if [ -f build/windows-x64/build.ninja ] && command -v wine >/dev/null &&
  command -v xvfb-run >/dev/null; then
  cmake --build --preset windows-x64 --target redevid redevid_sim_com >/dev/null || exit 1
  echo "== windows-x64 under Wine ($runs runs a size; medians; CPU of the program's own"
  echo "   process, Wine's server not counted)"
  export WINEPREFIX=$PWD/build/windows-x64/wineprefix WINEDEBUG=-all LC_ALL=pl_PL.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml="
  wineserver -k >/dev/null 2>&1 || true
  xvfb-run -a -s "-screen 0 1024x768x24" "$0" --wine-inner "$runs" 2>&1 | grep -v setlocale
  wineserver -k >/dev/null 2>&1 || true
else
  echo "== windows-x64: not configured (cmake --preset windows-x64) or Wine missing: skipped"
fi

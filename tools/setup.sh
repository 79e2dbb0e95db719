# Installs what the build and the tests need, once (sourced by test.sh and run.sh). With
# REDEVID_SETUP=native only what the native program needs.
redevid_packages=(cmake ninja-build g++ file)
if [ "${REDEVID_SETUP:-all}" != native ]; then
  redevid_packages+=(googletest libgtest-dev clang-format
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
    wine wine64 xvfb xauth locales)
fi
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
redevid_missing=()
for p in "${redevid_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || redevid_missing+=("$p")
done
if [ ${#redevid_missing[@]} -gt 0 ]; then
  echo "== installing: ${redevid_missing[*]}"
  $SUDO apt-get update -qq >/dev/null &&
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends -qq "${redevid_missing[@]}" >/dev/null ||
    { echo "package installation failed"; exit 1; }
fi
# Wine takes the code page 1250 from LC_ALL=pl_PL.UTF-8 even without the locale, but then every
# file name with a letter beyond ASCII fails: the Windows tests need it generated.
if [ "${REDEVID_SETUP:-all}" != native ] && ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  echo "== generating the locale pl_PL.UTF-8"
  { grep -q '^pl_PL.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo "pl_PL.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null; } &&
    $SUDO locale-gen >/dev/null ||
    { echo "generating the locale pl_PL.UTF-8 failed"; exit 1; }
fi
unset redevid_packages redevid_missing p SUDO

# Shared by scripts/run and scripts/test: install what the build needs, then configure and build.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build, the tests and the program need.
PACKAGES=(
    cmake make g++ pkg-config python3
    googletest libgtest-dev libbenchmark-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
    libpng-dev clang-format locales g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32
    libsdl2-dev xvfb xauth xdotool wmctrl openbox imagemagick x11-utils
    desktop-file-utils appstream man-db dpkg-dev lintian librsvg2-bin
    clang libclang-rt-14-dev
    nsis zip unzip file
    libatk1.0-dev libatk-bridge2.0-dev at-spi2-core dbus python3-pyatspi gir1.2-atspi-2.0
    nec2c orca x11-xkb-utils
)
# What building and running need, without the tests (scripts/run, scripts/package).
RUN_PACKAGES=(
    cmake make g++ pkg-config libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev
    fonts-dejavu-core fonts-liberation2 librsvg2-bin libatk1.0-dev libatk-bridge2.0-dev
)

missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

ensure_packages() {
    local missing
    missing=$(missing_packages "$@" | tr '\n' ' ')
    missing="${missing% }"
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These packages are missing. Install them with:" >&2
        echo "  sudo apt-get install -y $missing" >&2
        exit 1
    fi
    echo "Installing: $missing"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
    after_installing
}

# The locale with a decimal comma, so that the tests can show the locale never matters; its
# ANSI code page (1251) is also the one the Windows program's Russian texts need under Wine.
COMMA_LOCALE="ru_RU.UTF-8 UTF-8"
COMMA_LOCALE_COMMAND="sudo sh -c \"sed -i 's/^# *ru_RU.UTF-8 UTF-8\$/ru_RU.UTF-8 UTF-8/' /etc/locale.gen && locale-gen\""
have_comma_locale() { locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; }

# The locale is registered in /etc/locale.gen, not only made: every upgrade or reconfiguring
# of the package locales (installing Wine's i386 part brings one) makes the locales anew from
# that file, and a locale made with localedef alone would be gone. Checked with locale -a;
# where it cannot be had, one line says how to make it.
ensure_comma_locale() {
    if [ "$(id -u)" -eq 0 ]; then
        [ -z "$(missing_packages locales)" ] || ensure_packages locales
        if ! grep -qx "$COMMA_LOCALE" /etc/locale.gen 2>/dev/null; then
            if grep -qx "# *$COMMA_LOCALE" /etc/locale.gen 2>/dev/null; then
                sed -i "s/^# *$COMMA_LOCALE\$/$COMMA_LOCALE/" /etc/locale.gen
            else
                echo "$COMMA_LOCALE" >>/etc/locale.gen
            fi
        fi
        have_comma_locale || locale-gen >/dev/null 2>&1 || true
    fi
    have_comma_locale && return 0
    echo "The ru_RU.UTF-8 locale is missing; the tests that need it will be skipped." \
        "Make it with: $COMMA_LOCALE_COMMAND" >&2
}

# After any installation: the registered locale made again, should the installation have
# rebuilt the locales without it.
after_installing() {
    grep -qsx "$COMMA_LOCALE" /etc/locale.gen || return 0
    have_comma_locale || locale-gen >/dev/null 2>&1 || true
}

# build DIR [cmake options...]: configure once, then build what is out of date.
build() {
    local dir="$1"
    shift
    if [ ! -f "$ROOT/$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    fi
    cmake --build "$ROOT/$dir" -j "$(nproc)"
}

# Wine with its 32-bit and 64-bit parts, for the tests of the Windows build. Where it cannot
# be had (not root, or no i386 packages), the Wine tests report themselves skipped.
ensure_wine() {
    local wine=(wine wine32:i386 wine64)
    [ -z "$(missing_packages "${wine[@]}")" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Wine is missing; the Wine tests will be skipped. Install it with:" >&2
        echo "  sudo dpkg --add-architecture i386 && sudo apt-get update &&" \
            "sudo apt-get install -y ${wine[*]}" >&2
        return 0
    fi
    echo "Installing: ${wine[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${wine[@]}" >/dev/null ||
        echo "Wine could not be installed; the Wine tests will be skipped." >&2
    after_installing
}

# The fuzz targets, in their own clang build: build_fuzzers DIR.
build_fuzzers() {
    local dir="$1"
    if [ ! -f "$ROOT/$dir/CMakeCache.txt" ]; then
        CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=Release \
            -DQUORVIN_FUZZ=ON -DQUORVIN_BENCH=OFF >/dev/null
    fi
    cmake --build "$ROOT/$dir" -j "$(nproc)" --target fuzzers
}

#!/usr/bin/env bash
# The Debian package: made with cpack from the build, checked by lintian, unpacked into a
# scratch root with dpkg -x, its control fields, documents and programs checked. As root in
# continuous integration (CI set) it is also installed with dpkg -i and apt-get -f install,
# run and removed.
#   deb_test.sh BUILD_DIR
set -uo pipefail
BUILD=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian: cmake dpkg-dev lintian)"
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$WORK/cpack.log")"
# The program's version, and the package's: that version and a Debian revision.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
arch=$(dpkg --print-architecture)
debs=("$WORK"/out/quorvin_"$version"-*_"$arch".deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] ||
    fail "no one package quorvin_${version}-*_${arch}.deb: $(ls "$WORK/out")"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvin ] && [[ "$(field Version)" == "$version"-[0-9]* ]] ||
    fail "package $(field Package) $(field Version)"

# lintian finds no error (its warnings are shown).
lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'running with root privileges' "$WORK/lintian.log")"
grep -E '^[WE]: ' "$WORK/lintian.log" || true

depends=$(field Depends)
# dpkg-shlibdeps found the libraries the programs link; the fonts are named by hand.
for package in libsdl2-2.0-0 libfontconfig1 libfreetype6 libx11-6 libc6 fonts-liberation2 \
    fonts-dejavu-core; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
! grep -qE 'libgtest|libbenchmark|-dev( |,|$)' <<<"$depends" || fail "Depends names a build-only package: $depends"

dpkg-deb -x "$deb" "$WORK/root" || fail "dpkg -x failed"
for file in usr/bin/quorvin usr/bin/trapcalc usr/bin/trapplan usr/share/quorvin/coaxtype.tbl \
    usr/share/applications/org.quorvin.Quorvin.desktop \
    usr/share/icons/hicolor/scalable/apps/quorvin.svg \
    usr/share/icons/hicolor/48x48/apps/quorvin.png usr/share/man/man1/quorvin.1.gz \
    usr/share/man/man1/trapcalc.1.gz usr/share/man/man1/trapplan.1.gz \
    usr/share/doc/quorvin/changelog.Debian.gz; do
    [ -f "$WORK/root/$file" ] || fail "the package lacks /$file"
done
# The change log's newest entry is this package.
doc=$WORK/root/usr/share/doc/quorvin
logged=$(zcat "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version 2>&1)
[ "$logged" = "$(field Version)" ] ||
    fail "the change log's newest entry is '$logged', the package $(field Version)"
# The copyright file is machine-readable and puts Quorvin under the GPL, version 3 or later.
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
awk '/^Files: \*$/ { files = 1 } files && /^License:/ { print; exit }' "$doc/copyright" |
    grep -qx 'License: GPL-3+' || fail "the copyright file does not license Files: * as GPL-3+"
owner=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owner" = root/root ] || fail "files owned by $owner"

# trapplan --nec runs nec2c, which the package suggests.
[ "$(field Suggests)" = nec2c ] || fail "Suggests is '$(field Suggests)', not nec2c"

# check_programs PREFIX: the unpacked or installed programs run; trapplan, started in an
# empty folder with an empty home, finds the cable table installed beside it.

check_programs() {
    local got
    got=$(echo "7.055 1.625 0.195 29.667 0" | "$1/trapcalc")
    [ "$got" = $'10.77\t2.10\t62.57\t1.15\t3.290\t154.69\t145.83\t55.71\t135.92' ] ||
        fail "$1/trapcalc printed '$got'"
    mkdir -p "$WORK/empty"
    got=$(cd "$WORK/empty" && HOME="$WORK/empty" XDG_CONFIG_HOME= "$1/trapplan" --csv --cable RG-58C 7.1 3.7 |
        sed -n 2p) || fail "$1/trapplan failed"
    [[ "$got" == 1,* ]] || fail "$1/trapplan printed '$got'"
    got=$("$1/quorvin" --version | head -1)
    [[ "$got" =~ ^quorvin\ (.*\ )?"$version"$ ]] || fail "$1/quorvin --version printed '$got'"
}
check_programs "$WORK/root/usr/bin"

if [ "$(id -u)" = 0 ] && [ -n "${CI:-}" ]; then
    DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >"$WORK/dpkg.log" 2>&1 ||
        DEBIAN_FRONTEND=noninteractive apt-get -f install -y -qq >>"$WORK/dpkg.log" 2>&1 ||
        fail "dpkg -i / apt-get -f install failed: $(cat "$WORK/dpkg.log")"
    [ "$(dpkg-query -W -f='${Status}' quorvin)" = "install ok installed" ] ||
        fail "the package is not installed: $(cat "$WORK/dpkg.log")"
    check_programs /usr/bin
    dpkg -r quorvin >/dev/null 2>&1 || fail "dpkg -r quorvin failed"
fi
echo "deb: all checks passed"

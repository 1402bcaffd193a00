#!/usr/bin/env bash
# The probe of 32-bit Windows programs and the Wine tests' skip, on any machine: Wine is
# replaced by small stand-ins that fail as Wine fails where the kernel cannot run 32-bit
# programs, or where only the 64-bit part of Wine works, or that run the probe as Wine does.
# The probe must answer as the machine is, and the Wine test must skip with the reason, never
# fail, where 32-bit programs cannot run.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

mkdir -p "$WORK/bin" "$WORK/windows/wine"
touch "$WORK/windows/wine/wine32-probe.exe" "$WORK/windows/quorvin.exe" "$WORK/windows/trapcalc.exe"
# The stand-ins: how each behaves is chosen by FAKE_WINE.
cat >"$WORK/bin/dpkg-query" <<'STANDIN'
#!/bin/sh
[ "$FAKE_WINE" = uninstalled ] && exit 1
printf 'install ok installed'
STANDIN
cat >"$WORK/bin/wineboot" <<'STANDIN'
#!/bin/sh
case $FAKE_WINE in
no32) echo "exec: /usr/lib/wine/wine: Exec format error" >&2; exit 126 ;;
esac
mkdir -p "$WINEPREFIX"
STANDIN
cat >"$WORK/bin/wine" <<'STANDIN'
#!/bin/sh
case $FAKE_WINE in
no32) echo "exec: /usr/lib/wine/wine: Exec format error" >&2; exit 126 ;;
wine64only)
    echo "wine: could not load kernel32.dll, status c0000135" >&2
    exit 1 ;;
runs) printf '32-bit Windows programs run here\r\n' ;;
esac
STANDIN
printf '#!/bin/sh\nexit 0\n' >"$WORK/bin/wineserver"
chmod +x "$WORK/bin/"*

# FAKE_WINE, the answer the probe must write, and a part of the reason it must give.
while IFS='|' read -r mode expected reason; do
    rm -rf "$WORK/windows/wine-prefix" "$WORK/windows/wine32.probe"
    out=$(FAKE_WINE=$mode PATH="$WORK/bin:$PATH" bash "$HERE/wine32_probe.sh" "$WORK/windows" 2>&1)
    probe=$?
    [ "$probe" = 0 ] || fail "$mode: the probe exited with $probe: $out"
    answer=$(cat "$WORK/windows/wine32.probe" 2>/dev/null)
    [ "${answer%%$'\t'*}" = "$expected" ] || fail "$mode: the probe answered '$answer', not $expected"
    grep -qF -- "$reason" <<<"$answer" || fail "$mode: the answer '$answer' does not say '$reason'"
    [ "$expected" = no ] || continue

    # The Wine test reads the answer and skips with its reason.
    out=$(FAKE_WINE=$mode PATH="$WORK/bin:$PATH" bash "$HERE/wine_test.sh" "$HERE/../.." \
        "$WORK/windows" /bin/true /bin/true "$HERE/steps.tbl" 2>&1)
    code=$?
    [ "$code" = 77 ] || fail "$mode: the Wine test exited with $code, not 77 (skipped): $out"
    grep -q "^SKIPPED: 32-bit Windows programs cannot run here: .*$reason" <<<"$out" ||
        fail "$mode: the Wine test does not give the reason: $out"
    # So does the test of the Windows installer.
    out=$(FAKE_WINE=$mode PATH="$WORK/bin:$PATH" bash "$HERE/../windows-package/wine_install_test.sh" \
        "$HERE/../.." "$WORK/windows" /bin/true /bin/true 2>&1)
    code=$?
    [ "$code" = 77 ] || fail "$mode: the installer's Wine test exited with $code, not 77: $out"
    grep -q "^SKIPPED: 32-bit Windows programs cannot run here: .*$reason" <<<"$out" ||
        fail "$mode: the installer's Wine test does not give the reason: $out"
done <<'CASES'
no32|no|Exec format error
wine64only|no|c0000135
uninstalled|no|not installed
runs|yes|
CASES

# No probe program: the probe cannot ask, and says so.
rm -f "$WORK/windows/wine/wine32-probe.exe" "$WORK/windows/wine32.probe"
FAKE_WINE=runs PATH="$WORK/bin:$PATH" bash "$HERE/wine32_probe.sh" "$WORK/windows" >/dev/null 2>&1 &&
    fail "the probe answered without its program"
[ ! -e "$WORK/windows/wine32.probe" ] || fail "the probe wrote an answer without its program"

[ $status = 0 ] && echo "PASS: the probe answers as the machine is; the Wine tests skip with the reason"
exit $status

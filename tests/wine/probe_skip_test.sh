#!/usr/bin/env bash
# The probe of Windows programs under Wine, the Wine tests' choice of build and their skip, on
# any machine: Wine's two loaders are replaced by small stand-ins that fail as Wine fails
# where the kernel cannot run 32-bit programs, or where neither loader works, or that run the
# probe as Wine does. The probe must answer as the machine is; the Wine tests must run the
# 64-bit build where only it runs, and skip with the reason, never fail, where nothing runs.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

mkdir -p "$WORK/bin" "$WORK/windows/wine" "$WORK/windows64/wine"
touch "$WORK/windows/wine/wine-probe.exe" "$WORK/windows/quorvin.exe" "$WORK/windows/trapcalc.exe" \
    "$WORK/windows64/wine/wine-probe.exe"
# The stand-ins: how each behaves is chosen by FAKE_WINE. "wine PROGRAM" is the 32-bit loader
# as Debian's wine runs it; "wine64 PROGRAM" the 64-bit one.
cat >"$WORK/bin/dpkg-query" <<'STANDIN'
#!/bin/sh
[ "$FAKE_WINE" = no32part ] && exit 1
printf 'install ok installed'
STANDIN
cat >"$WORK/bin/wine" <<'STANDIN'
#!/bin/sh
case $FAKE_WINE in
no32 | none) echo "/usr/bin/wine: 40: exec: /usr/lib/wine/wine: Exec format error" >&2; exit 126 ;;
esac
[ "$1" = wineboot ] && { mkdir -p "$WINEPREFIX"; exit 0; }
case $FAKE_WINE in
wine64only) echo "wine: could not load kernel32.dll, status c0000135" >&2; exit 1 ;;
runs) printf '32-bit Windows programs run here\r\n' ;;
esac
STANDIN
cat >"$WORK/bin/wine64" <<'STANDIN'
#!/bin/sh
[ "$1" = wineboot ] && { mkdir -p "$WINEPREFIX"; exit 0; }
case $FAKE_WINE in
none) echo "wine: failed to start L\"C:\\\\windows\\\\system32\\\\wine-probe.exe\"" >&2; exit 1 ;;
runs) echo "the 64-bit loader was asked where the 32-bit one runs" >&2; exit 1 ;;
*) printf '64-bit Windows programs run here\r\n' ;;
esac
STANDIN
printf '#!/bin/sh\nexit 0\n' >"$WORK/bin/wineserver"
chmod +x "$WORK/bin/"*

# FAKE_WINE, the answer the probe must write, and a part of the reason it must give.
while IFS='|' read -r mode expected reason; do
    rm -rf "$WORK"/windows*/wine-prefix "$WORK/windows/wine.probe"
    out=$(FAKE_WINE=$mode PATH="$WORK/bin:$PATH" bash "$HERE/wine_probe.sh" "$WORK/windows" 2>&1)
    probe=$?
    [ "$probe" = 0 ] || fail "$mode: the probe exited with $probe: $out"
    answer=$(cat "$WORK/windows/wine.probe" 2>/dev/null)
    [ "${answer%%$'\t'*}" = "$expected" ] || fail "$mode: the probe answered '$answer', not $expected"
    grep -qF -- "$reason" <<<"$answer" || fail "$mode: the answer '$answer' does not say '$reason'"

    # The build the Wine tests then run, the command that runs it, and what they say.
    chosen=$(FAKE_WINE=$mode PATH="$WORK/bin:$PATH" bash -c 'source "$1/prefix.sh"
        use_wine_build "$2" && echo "$WINE_BITS|$WINE_BUILD|$(basename "$WINE")"' sh "$HERE" \
        "$WORK/windows" 2>&1)
    code=$?
    case $expected in
    32 | 64)
        build=$WORK/windows
        loader=wine
        [ "$expected" = 32 ] || build=$WORK/windows64 loader=wine64
        [ "$code" = 0 ] && [ "$(tail -1 <<<"$chosen")" = "$expected|$build|$loader" ] ||
            fail "$mode: the Wine tests would run '$chosen' ($code), not the $expected-bit build"
        grep -q "^Running the $expected-bit Windows build under Wine" <<<"$chosen" ||
            fail "$mode: the Wine tests do not say which build runs: $chosen"
        continue
        ;;
    esac
    # Nothing runs: the Wine test reads the answer and skips with its reason.
    out=$(FAKE_WINE=$mode PATH="$WORK/bin:$PATH" bash "$HERE/wine_test.sh" "$HERE/../.." \
        "$WORK/windows" /bin/true /bin/true "$HERE/steps.tbl" 2>&1)
    code=$?
    [ "$code" = 77 ] || fail "$mode: the Wine test exited with $code, not 77 (skipped): $out"
    grep -q "^SKIPPED: Windows programs cannot run under Wine here: .*$reason" <<<"$out" ||
        fail "$mode: the Wine test does not give the reason: $out"
    # So does the test of the Windows installer.
    out=$(FAKE_WINE=$mode PATH="$WORK/bin:$PATH" bash "$HERE/../windows-package/wine_install_test.sh" \
        "$HERE/../.." "$WORK/windows" /bin/true /bin/true 2>&1)
    code=$?
    [ "$code" = 77 ] || fail "$mode: the installer's Wine test exited with $code, not 77: $out"
    grep -q "^SKIPPED: Windows programs cannot run under Wine here: .*$reason" <<<"$out" ||
        fail "$mode: the installer's Wine test does not give the reason: $out"
done <<'CASES'
runs|32|
no32|64|Exec format error
wine64only|64|c0000135
no32part|64|32-bit part is not installed
none|no|Exec format error; the 64-bit build does not run either: wine-probe.exe under Wine ended with status 1
CASES

# No 64-bit build beside the 32-bit one: where 32-bit programs cannot run, nothing can.
rm -rf "$WORK/windows64" "$WORK/windows/wine.probe" "$WORK/windows/wine-prefix"
FAKE_WINE=no32 PATH="$WORK/bin:$PATH" bash "$HERE/wine_probe.sh" "$WORK/windows" >/dev/null 2>&1
answer=$(cat "$WORK/windows/wine.probe" 2>/dev/null)
[[ $answer == no$'\t'*"no 64-bit build"* ]] || fail "without the 64-bit build the probe answered '$answer'"

# No probe program: the probe cannot ask, and says so.
rm -f "$WORK/windows/wine/wine-probe.exe" "$WORK/windows/wine.probe"
FAKE_WINE=runs PATH="$WORK/bin:$PATH" bash "$HERE/wine_probe.sh" "$WORK/windows" >/dev/null 2>&1 &&
    fail "the probe answered without its program"
[ ! -e "$WORK/windows/wine.probe" ] || fail "the probe wrote an answer without its program"

[ $status = 0 ] && echo "PASS: the probe answers as the machine is; the Wine tests run the build" \
    "that runs here, or skip with the reason"
exit $status

#!/usr/bin/env bash
# cmake --install into a scratch root: the files a desktop needs, each valid, and the
# installed programs' command lines and choice of working directory.
#   install_test.sh BUILD_DIR
set -uo pipefail
BUILD=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in desktop-file-validate appstreamcli man identify compare rsvg-convert; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing (Debian: desktop-file-utils appstream man-db imagemagick librsvg2-bin)"
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ROOT=$WORK/root
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"

# Exactly these files.
expected=(
    usr/bin/quorvin
    usr/bin/trapcalc
    usr/bin/trapplan
    usr/share/applications/org.quorvin.Quorvin.desktop
    usr/share/doc/quorvin/changelog.Debian.gz
    usr/share/doc/quorvin/copyright
    usr/share/icons/hicolor/scalable/apps/quorvin.svg
    usr/share/man/man1/quorvin.1.gz
    usr/share/man/man1/trapcalc.1.gz
    usr/share/man/man1/trapplan.1.gz
    usr/share/metainfo/org.quorvin.Quorvin.metainfo.xml
    usr/share/quorvin/SOURCES.md
    usr/share/quorvin/coaxtype.tbl
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quorvin.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$ROOT" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the installed files differ from the list (< expected, > installed)"
[ -x "$ROOT/usr/bin/quorvin" ] && [ -x "$ROOT/usr/bin/trapcalc" ] && [ -x "$ROOT/usr/bin/trapplan" ] ||
    fail "a program is not executable"

# The icons: PNG at their folder's size, with transparency.
for size in 16 32 48 64 128 256; do
    icon=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/quorvin.png
    got=$(identify -format '%m %wx%h %A' "$icon") || fail "$icon is not an image"
    case "$got" in
    "PNG ${size}x${size} "[Bb]lend | "PNG ${size}x${size} True") ;;
    *) fail "$icon: '$got', expected a ${size}x${size} PNG with alpha" ;;
    esac
done
# The scalable icon draws, and the large sizes are that picture drawn at their size, sharp,
# not a small picture's pixels blown up.
svg=$ROOT/usr/share/icons/hicolor/scalable/apps/quorvin.svg
for size in 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "$WORK/icon$size.png" "$svg" ||
        fail "the scalable icon does not draw at $size pixels"
    icon=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/quorvin.png
    rmse=$(compare -metric RMSE "$icon" "$WORK/icon$size.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v e="$rmse" 'BEGIN { exit !(e + 0 < 0.01) }' ||
        fail "the ${size}x${size} icon is not the scalable picture at that size (RMSE $rmse)"
done

# The manual pages and the change log are compressed as gzip -9n does: no name, no time.
for file in usr/share/man/man1/quorvin.1.gz usr/share/man/man1/trapcalc.1.gz \
    usr/share/man/man1/trapplan.1.gz usr/share/doc/quorvin/changelog.Debian.gz; do
    gzip -t "$ROOT/$file" 2>/dev/null || fail "/$file is not gzip data"
    header=$(od -An -tx1 -N8 "$ROOT/$file" | tr -d ' \n')
    [ "${header:6:2}" = 00 ] && [ "${header:8:8}" = 00000000 ] ||
        fail "/$file carries a name or a time (header $header)"
done

# The menu entry and the software centre's description are valid, without even a hint
# (one main category, so the entry shows once in a menu).
desktop=$ROOT/usr/share/applications/org.quorvin.Quorvin.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'StartupWMClass=quorvin' "$desktop" || fail "StartupWMClass is not the window's class"
grep -qx 'Exec=quorvin --metric' "$desktop" && grep -qx 'Exec=quorvin --imperial' "$desktop" ||
    fail "the unit actions are missing"
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/org.quorvin.Quorvin.metainfo.xml" \
    >"$WORK/appstream.log" 2>&1 || fail "appstreamcli validate: $(cat "$WORK/appstream.log")"
version=$("$ROOT/usr/bin/quorvin" --version | head -1 | awk '{print $NF}')
grep -q "<release version=\"$version\"" "$ROOT/usr/share/metainfo/org.quorvin.Quorvin.metainfo.xml" ||
    fail "the description's release is not $version"

# The manual pages render without a warning and carry the version.
for page in quorvin trapcalc; do
    file=$ROOT/usr/share/man/man1/$page.1.gz
    text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$file" 2>"$WORK/man.err") ||
        fail "man -l $page.1 failed"
    [ ! -s "$WORK/man.err" ] || fail "man warns about $page.1: $(cat "$WORK/man.err")"
    grep -q "Quorvin $version" <<<"$text" || fail "$page.1 does not carry the version $version"
    ! zgrep -q '@' "$file" || fail "$page.1 has an unreplaced @VARIABLE@"
done
grep -q -- '--here' <(MANWIDTH=80 man -l "$ROOT/usr/share/man/man1/quorvin.1.gz" 2>/dev/null) ||
    fail "quorvin.1 does not describe --here"

# The installed programs.
got=$("$ROOT/usr/bin/trapcalc" 7.055 1.625 0.195 29.667 | head -1)
[ "$got" = "Turns:             10.77" ] || fail "installed trapcalc printed '$got'"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "quorvin --version printed '$version'"
"$ROOT/usr/bin/quorvin" --help | grep -q '~/.config/quorvin' || fail "--help does not say where"

# run NAME [env...] -- args: quorvin in $WORK/NAME/cwd, home $WORK/NAME/home, no desktop.
run() {
    local name=$1
    shift
    local envs=()
    while [ "$1" != -- ]; do
        envs+=("$1")
        shift
    done
    shift
    mkdir -p "$WORK/$name/cwd" "$WORK/$name/home"
    (cd "$WORK/$name/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER \
        -u XDG_CONFIG_HOME HOME="$WORK/$name/home" "${envs[@]}" \
        timeout 20 "$ROOT/usr/bin/quorvin" "$@" >"$WORK/$name/out" 2>"$WORK/$name/err")
    echo $? >"$WORK/$name/status"
}
status() { cat "$WORK/$1/status"; }

# An unknown option: usage on standard error, status 2, and nothing else happens (with no
# desktop, going on would end with status 1; the home stays empty).
for bad in --bogus -x extra; do
    run bad -- "$bad"
    [ "$(status bad)" = 2 ] || fail "quorvin $bad: status $(status bad), expected 2"
    head -1 "$WORK/bad/err" | grep -qF "'$bad'" || fail "quorvin $bad: first line $(head -1 "$WORK/bad/err")"
    grep -q '^Usage: quorvin' "$WORK/bad/err" || fail "quorvin $bad printed no usage"
    [ ! -s "$WORK/bad/out" ] || fail "quorvin $bad wrote to standard output"
    [ -z "$(ls -A "$WORK/bad/home")" ] || fail "quorvin $bad made files in the home"
    rm -rf "$WORK/bad"
done

# An empty directory: the configuration folder, made, with the installed table in it.
run first --
[ "$(status first)" = 1 ] || fail "without a desktop: status $(status first), expected 1"
cmp -s "$WORK/first/home/.config/quorvin/coaxtype.tbl" "$ROOT/usr/share/quorvin/coaxtype.tbl" ||
    fail "the installed table was not copied into ~/.config/quorvin"
[ -z "$(ls -A "$WORK/first/cwd")" ] || fail "files were made in the current directory"
[ "$(wc -l <"$WORK/first/err")" = 1 ] || fail "standard error: $(cat "$WORK/first/err")"

# A table of the user's own there is kept.
mkdir -p "$WORK/own/home/.config/quorvin"
printf 'mine\t1\t2\n' >"$WORK/own/home/.config/quorvin/coaxtype.tbl"
run own --
[ "$(cat "$WORK/own/home/.config/quorvin/coaxtype.tbl")" = $'mine\t1\t2' ] ||
    fail "the user's own table was replaced"

# XDG_CONFIG_HOME names the configuration folder.
run xdg XDG_CONFIG_HOME="$WORK/xdg/config" --
[ -f "$WORK/xdg/config/quorvin/coaxtype.tbl" ] || fail "XDG_CONFIG_HOME was not used"
[ -z "$(ls -A "$WORK/xdg/home")" ] || fail "with XDG_CONFIG_HOME, files were made in the home"

# A directory holding the settings, or --here: it stays there.
mkdir -p "$WORK/kept/cwd"
printf 'metric\tyes\n' >"$WORK/kept/cwd/Quorvin.ini"
run kept --
run here -- --here
for name in kept here; do
    [ -z "$(ls -A "$WORK/$name/home")" ] || fail "$name: the configuration folder was made"
done
# Where no cable table is, standard error says so before the window would show an empty list.
grep -q "^quorvin: no cable table (coaxtype.tbl) in $WORK/here/cwd; " "$WORK/here/err" ||
    fail "--here in an empty folder: $(cat "$WORK/here/err")"
! grep -q 'no cable table' "$WORK/first/err" || fail "the copied cable table was reported missing"

# No font at all: one line naming the packages, status 1, nothing made.
mkdir -p "$WORK/fc"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
    "$WORK/fc/cache" >"$WORK/fc/fonts.conf"
run nofont FONTCONFIG_FILE="$WORK/fc/fonts.conf" --
[ "$(status nofont)" = 1 ] || fail "without fonts: status $(status nofont), expected 1"
[ "$(wc -l <"$WORK/nofont/err")" = 1 ] && grep -q 'fonts-liberation2' "$WORK/nofont/err" ||
    fail "without fonts, standard error: $(cat "$WORK/nofont/err")"
[ -z "$(ls -A "$WORK/nofont/home")" ] || fail "without fonts, files were made in the home"
echo "install: all checks passed"

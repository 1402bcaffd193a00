#!/usr/bin/env bash
# Start-up of the installed program on a virtual X display (Xvfb, no window manager): the
# time from exec to its window being mapped and its peak resident memory (VmHWM, read once
# the window has drawn), each the median of 10 runs after one warm-up run; beside the time,
# the processor time the program had used by then, which other load does not inflate. Then the same
# with SDL's OpenGL framebuffer probe forced back on (SDL_FRAMEBUFFER_ACCELERATION=1), as
# the program ran before it asked SDL not to.
#   bench/startup.sh [BUILD_DIR]     (default: build; needs the bench_startup_probe target)
set -euo pipefail
if [ "${1:-}" = --inner ]; then
    QUORVIN=$2
    PROBE=$3
    RUNS=10
    export HOME
    HOME=$(mktemp -d)
    trap 'rm -rf "$HOME"' EXIT
    cd "$HOME"
    median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
    measure() {
        local label=$1
        shift
        "$@" "$PROBE" 300 "$QUORVIN" >/dev/null # warm-up
        local results=()
        for _ in $(seq $RUNS); do
            results+=("$("$@" "$PROBE" 300 "$QUORVIN")")
        done
        local mapped peak cpu
        mapped=$(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | median)
        peak=$(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | median)
        cpu=$(printf '%s\n' "${results[@]}" | cut -d' ' -f3 | median)
        printf '%-36s mapped after %6.1f ms (%5.1f ms of CPU)   peak RSS %6.1f MB\n' "$label" \
            "$mapped" "$cpu" "$(awk -v k="$peak" 'BEGIN {print k / 1024}')"
    }
    measure "installed quorvin:" env
    measure "with the OpenGL probe (as before):" env SDL_FRAMEBUFFER_ACCELERATION=1
    exit 0
fi

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath "${1:-$ROOT/build}")
PROBE=$BUILD/bench/bench_startup_probe
[ -x "$PROBE" ] || { echo "build the bench_startup_probe target first ($PROBE)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DESTDIR=$WORK/root cmake --install "$BUILD" --prefix /usr >/dev/null
echo "median of 10 runs on $(nproc) cores, $(uname -m), Xvfb 1024x768x24:"
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    bash "$0" --inner "$WORK/root/usr/bin/quorvin" "$PROBE"

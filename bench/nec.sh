#!/usr/bin/env bash
# trapplan --nec's NEC-2 work for three plans: the frequencies nec2c computed, its runs and
# how many ran at once, and the wall time with one nec2c per processor against one at a
# time (TRAPPLAN_NEC_PROCESSES=1), each the median of RUNS runs taken in turns, and their
# ratio from this one run.
#   bench/nec.sh [BUILD_DIR] [RUNS]     (default: build, 5; needs nec2c)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
RUNS=${2:-5}
TRAPPLAN=$ROOT/$BUILD/cli/trapplan
command -v nec2c >/dev/null || { echo "nec2c is not installed (Debian package nec2c)"; exit 77; }
[ -x "$TRAPPLAN" ] || { echo "no $TRAPPLAN: build it first"; exit 1; }
cd "$ROOT/data"
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
seconds() { # runs trapplan --nec with the arguments; prints its wall time in seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
printf '%-34s %6s %5s %4s %9s %9s %6s\n' plan freqs runs once parallel one-by-1 ratio
while IFS='|' read -r label args; do
    # shellcheck disable=SC2086
    work=$("$TRAPPLAN" --nec $args | sed -n 's/^NEC-2 (nec2c; .*, \([0-9]*\) frequencies in \([0-9]*\) runs, up to \([0-9]*\) at once):$/\1 \2 \3/p')
    together=() alone=()
    for _ in $(seq "$RUNS"); do
        # shellcheck disable=SC2086
        together+=("$(seconds "$TRAPPLAN" --nec $args)")
        # shellcheck disable=SC2086
        alone+=("$(seconds env TRAPPLAN_NEC_PROCESSES=1 "$TRAPPLAN" --nec $args)")
    done
    a=$(printf '%s\n' "${together[@]}" | median)
    b=$(printf '%s\n' "${alone[@]}" | median)
    read -r freqs runs once <<<"$work"
    printf '%-34s %6s %5s %4s %8.2fs %8.2fs %6.2f\n' "$label" "$freqs" "$runs" "$once" "$a" "$b" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')"
done <<'PLANS'
20/15/10 m RG-58C, 40 ft|--cable RG-58C --height 40 14.1 21.1 28.3
80/40 m RG-58C, 40 ft|--cable RG-58C --height 40 3.7 7.1
lumped 160/80/40 m, free space|--trap 33,15 --trap 74,24 --q 170 7.225 3.825 1.865
PLANS

#!/usr/bin/env bash
# A short run of one fuzz target on its seed corpus, as a test: FUZZER DIR.
# New inputs go to a scratch directory; the committed corpus is only read.
set -euo pipefail
# Absolute paths: some targets work in a directory of their own.
fuzzer="$(realpath "$1")"
dir="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
args=(-seed=1 -max_total_time="${QUORVIN_FUZZ_SMOKE_SECONDS:-3}" -timeout=10 -rss_limit_mb=2048
      -artifact_prefix="$work/" -print_final_stats=1)
for dict in "$dir"/*.dict; do
    [ -f "$dict" ] && args+=(-dict="$dict")
done
if [ -f "$dir/options" ]; then
    read -r -a extra < "$dir/options"
    args+=("${extra[@]}")
fi
"$fuzzer" "${args[@]}" "$work/corpus" "$dir/corpus"

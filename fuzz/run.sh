#!/usr/bin/env bash
# Runs one fuzz target over its corpus (the files kept in fuzz/corpus/NAME and the seeds made from the
# generated resources), then fuzzes it for SECONDS more. New inputs go to a scratch folder; a crash or
# a limit hit leaves its input there and is reported: copy it into fuzz/corpus/NAME with the fix.
#   fuzz/run.sh FUZZ_BUILD_DIR NAME|all SECONDS [SEEDS_DIR]      e.g. fuzz/run.sh build/fuzz all 600
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin_dir="$1"
names="$2"
seconds="$3"
seeds="${4:-$bin_dir/../fuzz-seeds}"
[ "$names" = all ] && names="PropertyList SpriteSheet Particle Settings StringTable Unscramble InputScript Json Image"
status=0
for name in $names; do
    work="$(mktemp -d)"
    corpora=("$work" "$here/corpus/$name")
    [ -d "$seeds/$name" ] && corpora+=("$seeds/$name")
    # The memory limits are the point for the image and particle readers: a bomb must be refused, not made.
    if ! "$bin_dir/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512 \
        -max_len=65536 -print_final_stats=0 -artifact_prefix="$work/" "${corpora[@]}" 2> "$work/log.txt"; then
        tail -40 "$work/log.txt" >&2
        echo "fuzz $name: failed; the input is kept in $work (copy it into $here/corpus/$name)" >&2
        status=1
        continue
    fi
    rm -rf "$work"
done
exit $status

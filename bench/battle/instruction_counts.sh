#!/bin/sh
# Instructions per frame, counted by callgrind: figures that do not move with
# the machine's load, to judge a change of the battle step by.
#
#   bench/battle/instruction_counts.sh [BUILD_DIR] [units a side ...]
#
# For each size: the whole battle frame of bench_battle (Engine::runFrame from
# the battle's start, 120 frames) and its shares (navigation, animators,
# physics, the battle's ticks); then the crowd update alone at 200 agents
# (bench_nav's BM_CrowdUpdate, 600 frames). Default sizes: 200 and 1000 a side.
# Slow: callgrind runs the frames some fifty times slower than natively.
set -eu

build=${1:-build/release}
[ $# -gt 0 ] && shift
sizes=${*:-200 1000}
frames=120
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

command -v valgrind >/dev/null || { echo "instruction_counts: valgrind is not installed" >&2; exit 2; }
for program in "$build/bench/battle/bench_battle" "$build/bench/nav/bench_nav"; do
    [ -x "$program" ] || { echo "instruction_counts: $program is not built" >&2; exit 2; }
done

# Inclusive instructions of the functions named (one pattern a line of the
# annotation) in a callgrind file.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v pattern="$2" '$0 ~ pattern { gsub(",", "", $1); print $1; exit }'
}

# The total of a callgrind file.
total() { awk '/^totals:/ { print $2 }' "$1"; }

per_frame() { awk -v n="$1" -v d="$2" 'BEGIN { if (n == "") n = 0; printf "%.2f", n / d / 1e6 }'; }

printf '%9s %7s %12s %12s %12s %12s %12s\n' "per side" frames "frame M" "navigation M" "animator M" "physics M" "battle M"
for n in $sizes; do
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/battle.$n.%p" \
        "$build/bench/battle/bench_battle" --frames $frames "$n" >"$out/battle.$n.log" 2>/dev/null
    file=$(ls -S "$out"/battle."$n".* | grep -v '\.log$' | head -n 1)
    played=$(awk -v n="$n" '$1 == n && $2 ~ /^[0-9]+$/ { print $2 }' "$out/battle.$n.log")
    [ -n "$played" ] && [ "$played" -gt 0 ] || { echo "instruction_counts: bench_battle $n failed" >&2; exit 1; }
    battle=$(($(inclusive "$file" 'BattleControllerSystem::Update\(\)' || echo 0) + \
              $(inclusive "$file" 'BattleControllerSystem::LateUpdate\(\)' || echo 0)))
    printf '%9s %7s %12s %12s %12s %12s %12s\n' "$n" "$played" \
        "$(per_frame "$(total "$file")" "$played")" \
        "$(per_frame "$(inclusive "$file" 'Navigation::frameUpdate\(\)')" "$played")" \
        "$(per_frame "$(inclusive "$file" 'AnimatorSystem::frameUpdate\(\)')" "$played")" \
        "$(per_frame "$(inclusive "$file" 'PhysicsWorld::physicsStep\(float\)')" "$played")" \
        "$(per_frame "$battle" "$played")"
done

valgrind --tool=callgrind --collect-atstart=no --toggle-collect='engine::Navigation::updateCrowd(float)' \
    --callgrind-out-file="$out/crowd" "$build/bench/nav/bench_nav" \
    --benchmark_filter='BM_CrowdUpdate/agents:200/adaptive:1' >/dev/null 2>&1
printf 'crowd update, 200 agents: %s M instructions a frame\n' "$(per_frame "$(total "$out/crowd")" 600)"

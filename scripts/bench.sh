#!/usr/bin/env bash
# Usage: scripts/bench.sh [raster] [cold-start]   (no section named: all of them)
#
# Builds the shipped build type into build/ exactly as scripts/run.sh does, then
# - raster: runs the raster benchmark (each operation 5 times) and prints one table: each operation's median CPU
#   time in the raster and in SDL2's software path doing the same work, their ratio (below 1 is the raster
#   faster), and the full-screen copy and fill set against memcpy and memset of the same bytes;
# - cold-start: times Tessel's start to its first shown frame as whole processes against an SDL2 program that only
#   opens a window of the same size and shows one frame (see the section for how).
# Build output goes to stderr.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench="$root/build/bin/bench_RasterBench"

sections=("$@")
[[ ${#sections[@]} -gt 0 ]] || sections=(raster cold-start)
wants() {
    local section
    for section in "${sections[@]}"; do
        [[ $section == "$1" ]] && return 0
    done
    return 1
}

bash "$root/scripts/run.sh" --no-start >&2
if wants raster && [[ ! -x $bench ]]; then
    echo "bench: $bench was not built (is libbenchmark-dev installed?)" >&2
    exit 1
fi

# The repetitions of all benchmarks run interleaved in random order, so a drift in the machine's speed touches
# both sides of a pair alike. Each pair's n-th runs are also set against each other: the worst of those ratios
# shows whether one run lost where the median wins.
if wants raster; then
"$bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_format=csv 2>/dev/null |
awk -F, '
    # Rows: "side/operation[_aggregate]",iterations,real_time,cpu_time,time_unit,...,error_occurred,error_message
    # One row per run, then the aggregates of the runs.
    {
        name = $1
        gsub(/"/, "", name)
        if (name !~ /^(raster|sdl|limit)\//) {
            next
        }
        aggregate = ""
        if (match(name, /_(mean|median|stddev|cv)$/)) {
            aggregate = substr(name, RSTART + 1)
            name = substr(name, 1, RSTART - 1)
        }
        split(name, part, "/")
        if ($9 == "true") {
            failed[part[2]] = 1
            next
        }
        scale = ($5 == "us") ? 1 : ($5 == "ms") ? 1000 : 0.001
        if (aggregate == "median") {
            time[part[1], part[2]] = $4 * scale
        } else if (aggregate == "") {
            runs[part[1], part[2]] += 1
            run[part[1], part[2], runs[part[1], part[2]]] = $4 * scale
        }
    }
    END {
        count = split("copy keyed-copy-random keyed-copy-sprites stretch stretch-1.5x stretch-1.37x stretch-0.8x fill frame-200 glyphs-2000 triangles-1000", order, " ")
        printf "%-22s %12s %12s %8s %10s\n", "operation (800x600)", "raster (us)", "SDL2 (us)", "ratio", "worst run"
        for (i = 1; i <= count; i++) {
            op = order[i]
            if (!(("raster", op) in time) && !(op in failed)) {
                printf "%-22s %s\n", op, "not measured"
                continue
            }
            if (op in failed) {
                printf "%-22s %s\n", op, "the raster and SDL2 drew different pixels"
                continue
            }
            r = time["raster", op]
            s = time["sdl", op]
            worst = 0
            n = runs["raster", op] < runs["sdl", op] ? runs["raster", op] : runs["sdl", op]
            for (k = 1; k <= n; k++) {
                if (run["sdl", op, k] > 0 && run["raster", op, k] / run["sdl", op, k] > worst) {
                    worst = run["raster", op, k] / run["sdl", op, k]
                }
            }
            printf "%-22s %12.1f %12.1f %8.2f %10.2f%s\n", op, r, s, (s > 0) ? r / s : 0, worst,
                   (op ~ /^stretch-/) ? " *" : ""
        }
        printf "ratio: of the medians; worst run: the highest ratio of a pair'"'"'s n-th runs\n"
        printf "* not pixel-checked: at these scales SDL2 steps its source columns in 16.16 fixed point\n"
        printf "\n%-22s %12s %12s %8s\n", "against the limit", "raster (us)", "limit (us)", "ratio"
        printf "%-22s %12.1f %12.1f %8.2f\n", "copy / memcpy", time["raster", "copy"], time["limit", "memcpy"],
               time["raster", "copy"] / time["limit", "memcpy"]
        printf "%-22s %12.1f %12.1f %8.2f\n", "fill / memset", time["raster", "fill"], time["limit", "memset"],
               time["raster", "fill"] / time["limit", "memset"]
    }'
fi

# Cold start. Both programs run as whole processes in a real window on a private Xvfb screen of 1024 x 768 with
# openbox as its window manager (a desktop as a learner has one: without a manager, showing a window waits for a
# frame nobody draws), pinned to one core, interleaved (the order swapped every round) so a drift of the machine
# touches both alike. Tessel runs with --frames 1: it starts, shows its first screen and closes. The peer opens a
# window of Tessel's size and shows one frame through the same SDL2 renderer. Sound goes to SDL2's dummy driver for
# both, standing in for a sound card (this machine may have none). One untimed run of each first settles the
# settings store and the file cache. Prints the medians and the worst of the wall and CPU times and their ratios.
cold_start() {
    # COLD_START_TESSEL times another build of the program (one with its data set beside it) in its place.
    local tessel=${COLD_START_TESSEL:-$root/build/game/Tessel} empty="$root/build/bin/bench_empty_sdl"
    local runs=${COLD_START_RUNS:-40} core=${BENCH_CORE:-$(($(nproc) - 1))}
    if [[ ! -x $empty ]]; then
        echo "bench: $empty was not built" >&2
        return 1
    fi
    if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
        echo "cold start: not measured (needs Xvfb and openbox)"
        return 0
    fi
    local work display=${BENCH_DISPLAY:-}
    work=$(mktemp -d)
    if [[ -z $display ]]; then
        display=90
        while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
            display=$((display + 1))
        done
    fi
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    local xvfb=$!
    local tries=0
    while [[ ! -e /tmp/.X11-unix/X$display ]] && ((tries++ < 100)); do
        sleep 0.05
    done
    DISPLAY=":$display" openbox >/dev/null 2>&1 &
    local wm=$!
    sleep 0.5
    mkdir -p "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    local env=(env DISPLAY=":$display" SDL_AUDIODRIVER=dummy TESSEL_CONFIG_HOME="$work/config"
               XDG_RUNTIME_DIR="$work/runtime")
    # The first run writes the settings, so every timed run is a learner's second start; the peer's window takes
    # the size Tessel's client area got.
    "${env[@]}" "$tessel" --frames 1 >/dev/null 2>&1
    local width height
    width=$(awk -F'\t' '$2 == "width" {print $3}' "$work/config/local-machine.reg")
    height=$(awk -F'\t' '$2 == "height" {print $3}' "$work/config/local-machine.reg")
    "${env[@]}" "$empty" "$width" "$height" >/dev/null 2>&1
    local TIMEFORMAT='%3R %3U %3S' round side
    for ((round = 0; round < runs; round++)); do
        for side in $( ((round % 2 == 0)) && echo "tessel empty" || echo "empty tessel"); do
            if [[ $side == tessel ]]; then
                { time "${env[@]}" taskset -c "$core" "$tessel" --frames 1 >/dev/null 2>&1; } 2>&1 |
                    sed "s/^/tessel $round /"
            else
                { time "${env[@]}" taskset -c "$core" "$empty" "$width" "$height" >/dev/null 2>&1; } 2>&1 |
                    sed "s/^/empty $round /"
            fi
        done
    done >"$work/times"
    kill "$wm" "$xvfb" 2>/dev/null
    wait "$wm" "$xvfb" 2>/dev/null
    awk -v runs="$runs" -v core="$core" -v size="${width}x$height" '
        function median(list, n,    sorted, i, j, v) {
            for (i = 1; i <= n; i++) {
                v = list[i]
                for (j = i - 1; j >= 1 && sorted[j] > v; j--) sorted[j + 1] = sorted[j]
                sorted[j + 1] = v
            }
            return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
        }
        function worst(list, n,    i, w) {
            w = 0
            for (i = 1; i <= n; i++) if (list[i] > w) w = list[i]
            return w
        }
        {
            n[$1]++
            wall[$1, n[$1]] = $3 * 1000
            cpu[$1, n[$1]] = ($4 + $5) * 1000
        }
        END {
            for (i = 1; i <= n["tessel"]; i++) {
                tw[i] = wall["tessel", i]; tc[i] = cpu["tessel", i]
                ew[i] = wall["empty", i]; ec[i] = cpu["empty", i]
                rw[i] = ew[i] > 0 ? tw[i] / ew[i] : 0
                rc[i] = ec[i] > 0 ? tc[i] / ec[i] : 0
            }
            m = n["tessel"]
            printf "\ncold start to the first shown frame (%d runs each, window %s, core %d)\n", m, size, core
            printf "%-22s %12s %12s %12s %12s\n", "", "median (ms)", "worst (ms)", "empty median", "empty worst"
            printf "%-22s %12.1f %12.1f %12.1f %12.1f\n", "wall", median(tw, m), worst(tw, m), median(ew, m), worst(ew, m)
            printf "%-22s %12.1f %12.1f %12.1f %12.1f\n", "CPU (user + sys)", median(tc, m), worst(tc, m),
                   median(ec, m), worst(ec, m)
            printf "ratio to the empty SDL2 program: wall %.2f (worst round %.2f), CPU %.2f (worst round %.2f)\n",
                   median(tw, m) / median(ew, m), worst(rw, m), median(tc, m) / median(ec, m), worst(rc, m)
            printf "ratio: of the medians; worst round: the highest ratio of a round'"'"'s two runs\n"
        }' "$work/times"
    rm -rf "$work"
}

if wants cold-start; then
    cold_start
fi

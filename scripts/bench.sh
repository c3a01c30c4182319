#!/usr/bin/env bash
# Usage: scripts/bench.sh [raster] [table] [cold-start] [still-screen]   (no section named: all of them)
#
# Builds the shipped build type into build/ exactly as scripts/run.sh does, then
# - raster: runs the raster benchmark (each operation 5 times) and prints one table: each operation's median CPU
#   time in the raster and in SDL2's software path doing the same work, their ratio (below 1 is the raster
#   faster), and the full-screen copy and fill set against memcpy and memset of the same bytes;
# - table: times the whole table frame of each lesson against the same benchmark built from an anchor commit;
# - cold-start: times Tessel's start to its first shown frame as whole processes against an SDL2 program that only
#   opens a window of the same size and shows one frame (see the section for how);
# - still-screen: the CPU a still screen costs in a real window: two splash pages, the lesson table while the
#   learner thinks, the online table at the opponent's end-of-turn prompt and the learner's block decision, the
#   physical table at the opponent's casting box and at a payment, and the ten steps of the online lesson's intro
#   tour (--still-screen is the same).
# The cold start and the still screens run with a real sound path, named in their output. A section that cannot take
# one of its figures says which and fails: the script then ends non-zero, after the other sections.
# Build output goes to stderr.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench="$root/build/bin/bench_RasterBench"

# What the script starts in the background (X servers, window managers, the program) and its scratch folders go
# on every way out: the end, a failed command, an interrupt.
started=()
scratch=()
finish() {
    local pid i
    # The newest first: a window manager before its X server.
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    started=()
    rm -rf "${scratch[@]}"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# No start may hang the script: a program that has not ended by its deadline is ended, and the run counts as
# failed.
START_DEADLINE=${BENCH_START_DEADLINE:-30}
# The seconds the scripted learner may take to bring the online game to the prompt measured there.
PROMPT_DEADLINE=${BENCH_PROMPT_DEADLINE:-240}

# A private X server of 1024 x 768 on :$1 (its frame buffer in the folder $2, when given); false when it did not
# come up within its deadline.
start_xvfb() {
    local display=$1 fbdir=${2:-} tries
    local args=(":$display" -screen 0 1024x768x24 -nolisten tcp)
    [[ -n $fbdir ]] && args+=(-fbdir "$fbdir")
    Xvfb "${args[@]}" >/dev/null 2>&1 &
    started+=($!)
    for ((tries = 0; tries < 200; tries++)); do
        DISPLAY=":$display" timeout 5 xprop -root >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "bench: Xvfb on :$display did not come up" >&2
    return 1
}

# openbox on :$1, once it handles events. It announces itself early in its start and may enter its loop with
# events it read meanwhile still queued, sleeping until the next one: a window mapped in that moment stays unshown,
# and SDL2 waits for it for good. Emptied desktop names wake it; it writes them back only from its loop.
start_openbox() {
    local display=$1 tries
    DISPLAY=":$display" openbox >/dev/null 2>&1 &
    started+=($!)
    for ((tries = 0; tries < 200; tries++)); do
        if DISPLAY=":$display" timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            DISPLAY=":$display" timeout 5 xprop -root -f _NET_DESKTOP_NAMES 8u -set _NET_DESKTOP_NAMES "" \
                2>/dev/null || true
            if DISPLAY=":$display" timeout 5 xprop -root _NET_DESKTOP_NAMES 2>/dev/null | grep -q '"'; then
                return 0
            fi
        fi
        sleep 0.05
    done
    echo "bench: openbox on :$display did not come up" >&2
    return 1
}

# A display number no X server uses, from $1 on.
free_display() {
    local display=$1
    while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
        display=$((display + 1))
    done
    echo "$display"
}

sections=("$@")
# The sections that could not take a figure; the bench then ends non-zero.
failed_sections=()
sections=("${sections[@]/#--still-screen/still-screen}")
[[ ${#sections[@]} -gt 0 ]] || sections=(raster table cold-start still-screen)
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

# The sound path of the sections that run the program in a window: a real one, as a learner has it. A sound device
# where there is one (SDL's alsa driver), else SDL's disk driver, which takes the mix buffer by buffer at the
# device's pace as a device's driver does and writes it to a scratch file ($1). SDL_AUDIODRIVER, when set, names
# another driver. Sets audio_env (the program's environment) and audio_name (printed with the figures).
choose_audio() {
    local file=$1
    if [[ -n ${SDL_AUDIODRIVER:-} ]]; then
        audio_env=(SDL_AUDIODRIVER="$SDL_AUDIODRIVER")
        audio_name="SDL's $SDL_AUDIODRIVER driver (named by SDL_AUDIODRIVER)"
    elif compgen -G '/dev/snd/pcmC*p' >/dev/null; then
        audio_env=(SDL_AUDIODRIVER=alsa)
        audio_name="SDL's alsa driver, on this machine's sound device"
    else
        audio_env=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$file")
        audio_name="SDL's disk driver (no sound device here), written to a scratch file"
    fi
}

# Whether the process $1 has its sound path open: the disk driver's file made ($2), the alsa driver's device open.
# A driver named from outside is not checked.
audio_open() {
    local pid=$1 file=$2
    case ${audio_env[0]} in
        SDL_AUDIODRIVER=disk) [[ -e $file ]] ;;
        SDL_AUDIODRIVER=alsa) ls -l "/proc/$pid/fd" 2>/dev/null | grep -q '/dev/snd/pcm' ;;
        *) return 0 ;;
    esac
}

# ---- A still screen: the shipped program in a real window on a private Xvfb, the process's CPU time over 30 s
# while the screen does not change: the first splash page, the second once its voice has ended, and the lesson
# table while the learner thinks (the opponent's first turn over, its "your turn" balloon waiting for OK). Then the
# online lesson's table where it waits for the learner in the opponent's turn: its end-of-turn prompt, and the
# learner's block decision when it attacks; the physical lesson's table where the opponent's spell glows beside
# its casting box, and where the card being paid for glows and blinks beside the payment box; and each of the ten
# steps of the online lesson's intro tour, where a region's frame blinks until the learner clicks inside it
# (bench_PromptWindow plays there with the tests' scripted learners and then runs the program's own paced loop,
# measured once it first sleeps; the screen's words are printed under the figure). The X server's share over the
# same time is printed beside it. The goal: at most 0.5 % of one core, with the sound path open (see
# choose_audio). Each measured screen is kept as the X server's frame buffer (xwd) in build/still-screens/, to see
# what was measured. A screen that was not measured (not reached in time, given way to another meanwhile, its
# program ended or its sound path not open) fails the section, named.
still_screen() {
    local program="$root/build/game/Tessel"
    local prompts="$root/build/bin/bench_PromptWindow"
    local missed=()
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
        echo "still screen: FAILED, nothing measured (Xvfb and xdotool are needed)"
        return 1
    fi
    local display=${TESSEL_BENCH_DISPLAY:-$(free_display 85)}
    local shots="$root/build/still-screens"
    local work hz window measured xserver servers=${#started[@]}
    work=$(mktemp -d)
    scratch+=("$work")
    rm -rf "$shots"
    mkdir -p "$shots" "$work/fb"
    if ! start_xvfb "$display" "$work/fb"; then
        echo "still screen: FAILED, nothing measured (the X server did not come up)"
        return 1
    fi
    xserver=${started[${#started[@]} - 1]}
    display=":$display"
    local sound="$work/sound.raw"
    choose_audio "$sound"
    # A runtime folder of its own: the single-instance lock of another running copy would send this one away.
    mkdir -m 700 "$work/run"
    # A first start with the debug console on, so that the lesson's intro can be skipped as a tester does.
    printf 'TESSEL-REGISTRY 1\nkey\tSOFTWARE\\\\Quendral\\\\Varrow Tessel Edition Intl\\\\Config\n%s\nend\t00000000\n' \
        "$(printf 'dword\tconsoleenabled\t1')" >"$work/local-machine.reg"
    local env=(env DISPLAY="$display" TESSEL_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work/run" "${audio_env[@]}")
    "${env[@]}" "$program" >/dev/null 2>&1 &
    measured=$!
    started+=("$measured")
    hz=$(getconf CLK_TCK)
    # utime + stime of a process in clock ticks (fields 14 and 15; its name in field 2 holds no space).
    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo -1; }
    # Not measured: the line says why, and the section fails naming the screen.
    miss() {
        printf "%-34s %s\n" "$1" "not measured ($2)"
        missed+=("$1")
    }
    # $3, when given, is the file the program writes should the screen give way to another meanwhile.
    measure() {
        local name=$1 shot=$2 left=${3:-} before after xbefore xafter
        before=$(cpu_ticks "$measured")
        xbefore=$(cpu_ticks "$xserver")
        sleep 30
        after=$(cpu_ticks "$measured")
        xafter=$(cpu_ticks "$xserver")
        cp "$work/fb/Xvfb_screen0" "$shots/$shot.xwd" 2>/dev/null || true
        if [[ $before -lt 0 || $after -lt 0 ]]; then
            miss "$name" "the program ended"
            return
        fi
        if ! audio_open "$measured" "$sound"; then
            miss "$name" "its sound path was not open"
            return
        fi
        if [[ -n $left && -e $left ]]; then
            miss "$name" "the screen gave way $(tr -d '\n' <"$left")"
            return
        fi
        awk -v n="$name" -v t=$((after - before)) -v x=$((xafter - xbefore)) -v hz="$hz" \
            'BEGIN { printf "%-34s %8.2f %% %10.2f %%   (goal: at most 0.50 %%)\n", n, 100 * t / hz / 30, 100 * x / hz / 30 }'
    }
    # Ends the measured program: it goes before the next one starts, and the next opens its sound path anew.
    end_measured() {
        kill "$measured" 2>/dev/null || true
        wait "$measured" 2>/dev/null || true
        rm -f "$sound"
    }
    xdo() { DISPLAY=$display timeout 10 xdotool "$@"; }
    # The pointer goes there first, then presses: a move and a press in one event are not always taken.
    click() {
        xdo mousemove --window "$window" "$1" "$2"
        sleep 0.3
        xdo mousemove --window "$window" "$1" "$2" click 1
        sleep 0.3
    }
    echo "still screen: real window, sound through $audio_name"
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"
    printf "%-34s %10s %12s\n" "still screen (30 s)" "CPU of a core" "X server"
    # The first splash page speaks its greeting first: the screen is still once the voice has ended.
    sleep 12
    measure "first splash page" first-splash-page
    window=$(xdo search --onlyvisible --name Varrow 2>/dev/null | head -1 || true)
    if [[ -n $window ]]; then
        # Next, at the bottom of the page; the pointer then rests beside the page.
        click 501 556
        xdo mousemove --window "$window" 900 700
        sleep 12
        measure "second splash page" second-splash-page
        # The colour page: red, then green; the basic lesson's intro begins.
        click 501 556
        sleep 2
        click 383 463
        click 352 263
        sleep 6
        # The console's skipintro (typed with the pointer on the window, which then has the keyboard), the console
        # closed again: the intro ends at once and the opponent plays its first turn.
        xdo mousemove --window "$window" 600 250
        sleep 0.3
        xdo windowfocus "$window" 2>/dev/null || true
        xdo key grave
        sleep 0.5
        xdo type --delay 60 skipintro
        xdo key Return
        sleep 0.5
        xdo key grave
        sleep 20
        measure "lesson table, learner thinking" lesson-table
    else
        miss "second splash page" "the program's window was not found"
        miss "lesson table, learner thinking" "the program's window was not found"
    fi
    end_measured
    # The online and the physical table and the tour's steps, each from a fresh start; the game gets there within
    # its deadline or the screen is named as not measured. The scripted learner's pointer follows its clicks only
    # under a window manager.
    local target label shot ready tries step
    local targets=(end-of-turn block casting payment)
    for ((step = 2; step <= 20; step += 2)); do
        targets+=("tour-$step")
    done
    if ! start_openbox "${display#:}"; then
        echo "still screen: the screens in play were measured without their window manager (it did not come up)"
    fi
    for target in "${targets[@]}"; do
        shot="table-$target"
        case $target in
            end-of-turn | block) label="online table, $target" ;;
            tour-*) label="online tour, step ${target#tour-}" shot=$target ;;
            *) label="physical table, $target" ;;
        esac
        if [[ ! -x $prompts ]]; then
            miss "$label" "$prompts was not built"
            continue
        fi
        ready="$work/ready-$target"
        rm -rf "$work/online" "$ready" "$ready.reached" "$ready.left" && mkdir -p "$work/online"
        env DISPLAY="$display" TESSEL_CONFIG_HOME="$work/online" XDG_RUNTIME_DIR="$work/run" "${audio_env[@]}" \
            "$prompts" "$target" "$ready" >/dev/null 2>&1 &
        measured=$!
        started+=("$measured")
        for ((tries = 0; tries < 10 * PROMPT_DEADLINE; tries++)); do
            [[ -e $ready ]] || ! kill -0 "$measured" 2>/dev/null && break
            sleep 0.1
        done
        if [[ -e $ready ]]; then
            # The pointer has come to rest; the last frames of the way there settle first.
            sleep 3
            # The ready file: "<target> <turn or step>: <the screen's words>"; a tour step is named by the latter.
            measure "${label%, step *} ($(cut -d: -f1 "$ready" | cut -d' ' -f2-))" "$shot" "$ready.left"
            printf "    \"%s\"\n" "$(cut -d: -f2- "$ready" | sed 's/^ //' | tr -d '\n')"
        elif [[ -e $ready.reached ]]; then
            miss "$label" "its loop never came to sleep there within ${PROMPT_DEADLINE}s: $(cut -d: -f2- "$ready.reached" |
                sed 's/^ //' | tr -d '\n')"
        elif ! kill -0 "$measured" 2>/dev/null; then
            miss "$label" "the program ended before the game got there"
        else
            miss "$label" "the game did not get there in ${PROMPT_DEADLINE}s"
        fi
        end_measured
    done
    # The X server goes before the figures' footer is printed.
    local i
    for ((i = ${#started[@]} - 1; i >= servers; i--)); do
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    started=("${started[@]:0:servers}")
    echo "screens measured: $shots/*.xwd (the X server's frame buffer)"
    echo "load after: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"
    if [[ ${#missed[@]} -gt 0 ]]; then
        echo "still screen: FAILED, not measured: $(printf '%s; ' "${missed[@]}" | sed 's/; $//')"
        return 1
    fi
}

# The repetitions of all benchmarks run interleaved in random order, so a drift in the machine's speed touches
# both sides of a pair alike. Each pair's n-th runs are also set against each other: the worst of those ratios
# shows whether one run lost where the median wins.
if wants raster; then
{ "$bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_format=csv 2>/dev/null |
awk -F, '
    # Rows: "side/operation[_aggregate]",iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,
    # label,error_occurred,error_message. One row per run, then the aggregates of the runs. The raster side'"'"'s label
    # says whether its pixels were compared with SDL2'"'"'s and found the same.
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
        if (part[1] == "raster" && aggregate == "") {
            label = $8
            gsub(/"/, "", label)
            if (!(part[2] in checked) || label != "same") {
                checked[part[2]] = label == "same"
            }
        }
        if (aggregate == "median") {
            time[part[1], part[2]] = $4 * scale
        } else if (aggregate == "") {
            runs[part[1], part[2]] += 1
            run[part[1], part[2], runs[part[1], part[2]]] = $4 * scale
        }
    }
    END {
        count = split("copy keyed-copy-random keyed-copy-sprites stretch stretch-1.5x stretch-1.37x stretch-0.8x fill frame-200 glyphs-2000 triangles-1000", order, " ")
        printf "%-22s %12s %12s %8s %10s  %s\n", "operation (800x600)", "raster (us)", "SDL2 (us)", "ratio", "worst run",
               "pixels"
        for (i = 1; i <= count; i++) {
            op = order[i]
            if (!(("raster", op) in time) && !(op in failed)) {
                printf "%-22s %s\n", op, "not measured"
                missing = missing " " op
                continue
            }
            if (op in failed) {
                printf "%-22s %s\n", op, "the raster and SDL2 drew different pixels"
                missing = missing " " op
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
            printf "%-22s %12.1f %12.1f %8.2f %10.2f  %s\n", op, r, s, (s > 0) ? r / s : 0, worst,
                   checked[op] ? "same" : "not compared"
        }
        printf "ratio: of the medians; worst run: the highest ratio of a pair'"'"'s n-th runs\n"
        printf "pixels: same where both sides drew once onto the same background before timing and gave the same\n"
        printf "pixels (a pair that did not is named above); not compared where the two sides draw by rules of their\n"
        printf "own (the triangles: each rasteriser places edges and samples texels its own way)\n"
        printf "\n%-22s %12s %12s %8s\n", "against the limit", "raster (us)", "limit (us)", "ratio"
        printf "%-22s %12.1f %12.1f %8.2f\n", "copy / memcpy", time["raster", "copy"], time["limit", "memcpy"],
               time["raster", "copy"] / time["limit", "memcpy"]
        printf "%-22s %12.1f %12.1f %8.2f\n", "fill / memset", time["raster", "fill"], time["limit", "memset"],
               time["raster", "fill"] / time["limit", "memset"]
        if (missing != "") {
            printf "raster: FAILED, not measured:%s\n", missing
            exit 1
        }
    }'; } || failed_sections+=(raster)
fi

# ---- The table frame against its anchor ------------------------------------------------------------------------
# bench_TableBench's table frame drawn whole (BM_Table_FrameRedrawn: the physical lesson, mode 1, and the online
# one, mode 3), as after a resize or a screen switch, of this tree against the same benchmark built from an anchor
# commit, by default b7bb34c, the one the table frame's goals are set against (TESSEL_TABLE_ANCHOR names another). An anchor from before the raster kept frames has no Table_FrameRedrawn: its
# Table_Frame drew every frame whole and stands for it. The anchor is exported and built once into
# build/anchor-<commit>/ and plays on this build's data set. Both sides run as processes of their own, pinned to one
# core (TESSEL_BENCH_CPU, by default the last), alternating which goes first, for TESSEL_TABLE_ROUNDS rounds (3) of
# three runs each; the machine's load is printed before and after. This tree also times a frame where one card moves
# (BM_Table_FrameCardMoves) and one where nothing changed (BM_Table_Frame), set against the anchor's whole frame.
anchor=${TESSEL_TABLE_ANCHOR:-b7bb34c}
if wants table; then
rounds=${TESSEL_TABLE_ROUNDS:-3}
cpu=${TESSEL_BENCH_CPU:-$(($(nproc) - 1))}
anchor_root="$root/build/anchor-$anchor"
anchor_bench="$anchor_root/build/bin/bench_TableBench"
table_bench="$root/build/bin/bench_TableBench"
if [[ ! -x $anchor_bench ]]; then
    echo "== building the table bench of $anchor into $anchor_root" >&2
    rm -rf "$anchor_root/src"
    mkdir -p "$anchor_root/src"
    git -C "$root" archive "$anchor" | tar -x -C "$anchor_root/src"
    cmake -S "$anchor_root/src" -B "$anchor_root/build" -G Ninja --log-level=WARNING \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_SANITIZE=OFF >&2
    cmake --build "$anchor_root/build" -j "$(nproc)" --target bench_TableBench >&2
    # The configure step made an empty game folder there: a link made inside it would leave the anchor no data.
    rm -rf "$anchor_root/build/game"
    ln -sfn "$root/build/game" "$anchor_root/build/game"
fi

echo
echo "table frame: this tree against $anchor, pinned to CPU $cpu; load before: $(uptime | sed 's/.*load average: //')"
results=$(mktemp -d)
scratch+=("$results")
for ((round = 1; round <= rounds; round++)); do
    sides=(anchor tree)
    ((round % 2 == 0)) && sides=(tree anchor)
    for side in "${sides[@]}"; do
        program=$table_bench
        filter='BM_Table_Frame(Redrawn|CardMoves)?/[13]$'
        [[ $side == anchor ]] && program=$anchor_bench && filter='BM_Table_Frame(Redrawn)?/[13]$'
        # A run that failed leaves its rows out: the summary names what it lacks.
        taskset -c "$cpu" "$program" --benchmark_filter="$filter" --benchmark_repetitions=3 \
            --benchmark_out="$results/$side-$round.csv" --benchmark_out_format=csv >/dev/null 2>&1 || true
    done
done
echo "load after: $(uptime | sed 's/.*load average: //')"
{ for file in "$results"/*.csv; do
    [[ -e $file ]] || continue
    side_round=$(basename "$file" .csv)
    # Rows: "name",iterations,real_time,cpu_time,time_unit,...; one per run, then the aggregates.
    awk -F, -v key="$side_round" '$1 ~ /^"BM_Table_Frame(Redrawn|CardMoves)?\/[13]"$/ {
        name = $1; gsub(/"/, "", name); split(name, part, "/")
        scale = ($5 == "us") ? 1 : ($5 == "ms") ? 1000 : 0.001
        print key, part[1] "/" part[2], $4 * scale
    }' "$file"
done | awk '
    function median(list, n,    i, j, t, v) {
        for (i = 1; i <= n; i++) v[i] = list[i]
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    function medianOf(side, series,    k, n, list) {
        n = 0; for (k = 1; k <= count[side, series]; k++) list[++n] = all[side, series, k]
        return n > 0 ? median(list, n) : 0
    }
    function roundMedian(side, series, r,    k, n, list) {
        n = 0; for (k = 1; k <= roundCount[side, series, r]; k++) list[++n] = inRound[side, series, r, k]
        return n > 0 ? median(list, n) : 0
    }
    # One row: the tree'"'"'s series against the anchor'"'"'s whole table frame of the same mode.
    function row(label, series, mode,    anchorSeries, anchorMedian, treeMedian, worst, r, ra, rt) {
        anchorSeries = "BM_Table_FrameRedrawn/" mode
        if (count["anchor", anchorSeries] == 0) anchorSeries = "BM_Table_Frame/" mode
        anchorMedian = medianOf("anchor", anchorSeries)
        treeMedian = medianOf("tree", series)
        if (anchorMedian <= 0 || treeMedian <= 0) {
            printf "%-30s not measured (%s)\n", label, anchorMedian <= 0 ? "the anchor gave no " anchorSeries : "this tree gave no " series
            missing = missing (missing == "" ? "" : "; ") label
            return
        }
        worst = 0
        for (r = 1; r <= rounds; r++) {
            ra = roundMedian("anchor", anchorSeries, r)
            rt = roundMedian("tree", series, r)
            if (ra > 0 && rt / ra > worst) worst = rt / ra
        }
        printf "%-30s %12.1f %12.1f %8.2f %12.2f\n", label, anchorMedian, treeMedian,
               (anchorMedian > 0) ? treeMedian / anchorMedian : 0, worst
    }
    {
        split($1, sr, "-")
        side = sr[1]; round = sr[2]; series = $2
        all[side, series, ++count[side, series]] = $3
        inRound[side, series, round, ++roundCount[side, series, round]] = $3
        if (round > rounds) rounds = round
    }
    END {
        printf "%-30s %12s %12s %8s %12s\n", "table frame (CPU)", "anchor (us)", "tree (us)", "ratio", "worst round"
        row("physical, drawn whole", "BM_Table_FrameRedrawn/1", 1)
        row("online, drawn whole", "BM_Table_FrameRedrawn/3", 3)
        row("physical, a card moves", "BM_Table_FrameCardMoves/1", 1)
        row("online, a card moves", "BM_Table_FrameCardMoves/3", 3)
        row("physical, nothing changed", "BM_Table_Frame/1", 1)
        row("online, nothing changed", "BM_Table_Frame/3", 3)
        printf "ratio: of the medians of all runs; worst round: the highest ratio of one round'"'"'s medians\n"
        printf "every row is set against the anchor'"'"'s frame drawn whole (its Table_FrameRedrawn, or its\n"
        printf "Table_Frame where it has none); a card moves: one card moved 3 pixels each frame\n"
        if (missing != "") {
            printf "table: FAILED, not measured: %s\n", missing
            exit 1
        }
    }'; } || failed_sections+=(table)
fi

# Cold start. Both programs run as whole processes in a real window on a private Xvfb screen of 1024 x 768 with
# openbox as its window manager (a desktop as a learner has one: without a manager, showing a window waits for a
# frame nobody draws), pinned to one core, interleaved (the order swapped every round) so a drift of the machine
# touches both alike. Tessel runs with --frames 1: it starts, shows its first screen and closes. The peer opens a
# window of Tessel's size and shows one frame through the same SDL2 renderer. Tessel's sound takes a real path (see
# choose_audio; the device opens once the first frame is shown); the peer opens none. One untimed run of each first
# settles the settings store and the file cache. Prints the medians and the worst of the wall and CPU times and
# their ratios. A start that cannot be timed fails the section.
cold_start() {
    # COLD_START_TESSEL times another build of the program (one with its data set beside it) in its place.
    local tessel=${COLD_START_TESSEL:-$root/build/game/Tessel} empty="$root/build/bin/bench_empty_sdl"
    local runs=${COLD_START_RUNS:-40} core=${BENCH_CORE:-$(($(nproc) - 1))}
    if [[ ! -x $empty ]]; then
        echo "bench: $empty was not built" >&2
        return 1
    fi
    if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
        echo "cold start: FAILED, not measured (needs Xvfb and openbox)"
        return 1
    fi
    local work display=${BENCH_DISPLAY:-}
    work=$(mktemp -d)
    scratch+=("$work")
    [[ -n $display ]] || display=$(free_display 90)
    local servers=${#started[@]}
    if ! start_xvfb "$display" || ! start_openbox "$display"; then
        echo "cold start: FAILED, not measured (the X server or its window manager did not come up)"
        return 1
    fi
    mkdir -p "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    choose_audio "$work/sound.raw"
    local env=(env DISPLAY=":$display" "${audio_env[@]}" TESSEL_CONFIG_HOME="$work/config"
               XDG_RUNTIME_DIR="$work/runtime")
    local deadline=(timeout -k 5 "$START_DEADLINE")
    # The first run writes the settings, so every timed run is a learner's second start; the peer's window takes
    # the size Tessel's client area got.
    local width height
    "${deadline[@]}" "${env[@]}" "$tessel" --frames 1 >/dev/null 2>&1 || true
    width=$(awk -F'\t' '$2 == "width" {print $3}' "$work/config/local-machine.reg" 2>/dev/null || true)
    height=$(awk -F'\t' '$2 == "height" {print $3}' "$work/config/local-machine.reg" 2>/dev/null || true)
    if [[ -z $width || -z $height ]]; then
        echo "cold start: FAILED, not measured (the first start wrote no window size within ${START_DEADLINE}s)"
        return 1
    fi
    "${deadline[@]}" "${env[@]}" "$empty" "$width" "$height" >/dev/null 2>&1 || true
    # Each start within its deadline: one that hangs (a window never mapped) is ended and its round left out.
    local TIMEFORMAT='%3R %3U %3S' round side times status
    local i
    for ((round = 0; round < runs; round++)); do
        for side in $( ((round % 2 == 0)) && echo "tessel empty" || echo "empty tessel"); do
            local program=("$tessel" --frames 1)
            [[ $side == empty ]] && program=("$empty" "$width" "$height")
            status=0
            times=$({ time "${deadline[@]}" "${env[@]}" taskset -c "$core" "${program[@]}" >/dev/null 2>&1; } 2>&1) ||
                status=$?
            echo "$side $round $times $status"
        done
    done >"$work/times"
    # The servers go before the figures are printed.
    for ((i = ${#started[@]} - 1; i >= servers; i--)); do
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    started=("${started[@]:0:servers}")
    awk -v runs="$runs" -v core="$core" -v size="${width}x$height" -v audio="$audio_name" '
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
        # Rows: side round wall user sys status; a round counts only when both its starts ended by themselves.
        {
            wall[$1, $2] = $3 * 1000
            cpu[$1, $2] = ($4 + $5) * 1000
            if ($6 != 0) {
                failed[$2] = 1
                missed[$1]++
            }
        }
        END {
            m = 0
            for (r = 0; r < runs; r++) {
                if ((r in failed) || !(("tessel", r) in wall) || !(("empty", r) in wall)) continue
                m++
                tw[m] = wall["tessel", r]; tc[m] = cpu["tessel", r]
                ew[m] = wall["empty", r]; ec[m] = cpu["empty", r]
                rw[m] = ew[m] > 0 ? tw[m] / ew[m] : 0
                rc[m] = ec[m] > 0 ? tc[m] / ec[m] : 0
            }
            printf "\ncold start to the first shown frame (%d runs each, window %s, core %d)\n", m, size, core
            printf "Tessel'"'"'s sound through %s\n", audio
            if (missed["tessel"] + missed["empty"] > 0)
                printf "left out: %d rounds whose start failed or missed its deadline (Tessel %d, the empty program %d)\n",
                       runs - m, missed["tessel"], missed["empty"]
            if (m == 0) {
                printf "cold start: FAILED, not measured (no round whose two starts both ended by themselves)\n"
                exit 1
            }
            printf "%-22s %12s %12s %12s %12s\n", "", "median (ms)", "worst (ms)", "empty median", "empty worst"
            printf "%-22s %12.1f %12.1f %12.1f %12.1f\n", "wall", median(tw, m), worst(tw, m), median(ew, m), worst(ew, m)
            printf "%-22s %12.1f %12.1f %12.1f %12.1f\n", "CPU (user + sys)", median(tc, m), worst(tc, m),
                   median(ec, m), worst(ec, m)
            printf "ratio to the empty SDL2 program: wall %.2f (worst round %.2f), CPU %.2f (worst round %.2f)\n",
                   median(tw, m) / median(ew, m), worst(rw, m), median(tc, m) / median(ec, m), worst(rc, m)
            printf "ratio: of the medians; worst round: the highest ratio of a round'"'"'s two runs\n"
        }' "$work/times"
}

if wants cold-start; then
    cold_start || failed_sections+=(cold-start)
fi

if wants still-screen; then
    echo
    still_screen || failed_sections+=(still-screen)
fi

if [[ ${#failed_sections[@]} -gt 0 ]]; then
    echo
    echo "bench: FAILED sections (each names what it did not measure above): ${failed_sections[*]}"
    exit 1
fi

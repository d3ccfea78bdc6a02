#!/usr/bin/env bash
# What the whole game costs against its floor: a program of one 630 x 530
# window with a picture and a PCM loop mixed by SDL2_mixer (bench/whole/floor.cpp).
# Both run side by side in one run, each on an X server of this script's own
# (Xvfb), their sound going through SDL's disk driver into /dev/null (which
# takes the samples in real time, so the mixer really mixes). In each round
# the floor, the game with music and the game with music off start a few
# seconds apart, so that no start-up meets another, and then sit idle at the
# same time. bench_probe starts each one and measures it from outside; every
# figure is the median of the rounds, with its ratio to the floor's median.
#
# The game renders its tune once at start-up and plays it from memory, a
# minute long and then again from its beginning: so the game sitting idle is
# measured twice, during the tune's first play (from SETTLE_SECONDS on) and
# once it has started again (from LATE_SECONDS on), with threads and memory
# at both times.
#
#   bench/sound_cost.sh
#
#   VORLA_GAME=path     the game to measure (default build/vorla2)
#   ROUNDS=5            rounds of floor, game with music, game with music off
#   SETTLE_SECONDS=5    from exec to the first reading of threads and memory
#                       and the start of the first idle measurement
#   LATE_SECONDS=65     from exec to the second (the tune of 60 s has started
#                       again)
#   IDLE_SECONDS=10     length of each idle measurement
#   STAGGER_SECONDS=4   between the starts of the programs of a round
#   PLAY_SECONDS=120    length of the play before the last memory reading;
#   PLAYS=3             plays, at the same time, each on its own X server
#
# The play: a level game started from the menu, a click on the board every
# quarter second and Return now and then for the message boxes, through
# xdotool. Music off: switched off from the sound menu, as a player does.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vorla_install_deps
vorla_install_deps "${VORLA_BENCH_PACKAGES[@]}"
build=${VORLA_BENCH_BUILD:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target vorla2 bench_floor bench_probe >/dev/null
game=$(realpath "${VORLA_GAME:-$build/vorla2}")
floor=$(realpath "$build/bench/whole/bench_floor")
probe=$(realpath "$build/bench/whole/bench_probe")
picture=$(realpath assets/main.png)
rounds=${ROUNDS:-5}
settle_ms=$(( ${SETTLE_SECONDS:-5} * 1000 ))
late_ms=$(( ${LATE_SECONDS:-65} * 1000 ))
idle_ms=$(( ${IDLE_SECONDS:-10} * 1000 ))
stagger=${STAGGER_SECONDS:-4}
play_ms=$(( ${PLAY_SECONDS:-120} * 1000 ))
plays=${PLAYS:-3}

work=$(mktemp -d -t vorla-cost.XXXXXX)
servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts an X server of its own on a free display, named in $x_display. A
# server that loses the race for a display number to another one starting at
# the same time ends at once; then the next try takes another number.
start_x() {
  local fifo="$work/displayfd" n="" try
  for try in 1 2 3 4 5; do
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    servers+=($!)
    read -r n <"$fifo" || n=""
    rm -f "$fifo"
    [ -n "$n" ] && break
  done
  [ -n "$n" ] || { echo "no X server would start" >&2; exit 1; }
  x_display=":$n"
}

# run DISPLAY LABEL probe-options... -- program...: one measurement, appended
# to $work/LABEL.
run() {
  local display=$1 label=$2; shift 2
  local home
  home=$(mktemp -d "$work/run.XXXXXX")
  mkdir -p "$home/tmp" "$home/xdg"
  chmod 700 "$home/xdg"
  DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$home/xdg" \
    "$probe" --settle-ms "$settle_ms" --idle-ms "$idle_ms" "$@" 2>/dev/null >>"$work/$label" ||
    echo "$label: a run failed" >&2
}

declare -A displays
for label in floor game off; do
  start_x
  displays[$label]=$x_display
done
# The game with music and the game with music off run at the same time, so
# each from a folder of its own: one copy of the game runs per score folder,
# and that is the folder beside the program.
mkdir "$work/program-on" "$work/program-off"
cp "$game" "$work/program-on/"
cp "$game" "$work/program-off/"
game_on="$work/program-on/$(basename "$game")"
game_off="$work/program-off/$(basename "$game")"
echo "measuring $game against the floor: $rounds rounds, ${idle_ms} ms idle from $((settle_ms / 1000)) s" \
  "and from $((late_ms / 1000)) s" >&2
for ((r = 0; r < rounds; ++r)); do
  # The order of the starts changes every round, so a drift of the machine's
  # load falls on each.
  order=(floor game off)
  ((r % 2 == 1)) && order=(off game floor)
  runs=()
  for label in "${order[@]}"; do
    case $label in
      floor) run "${displays[floor]}" floor --late-ms "$late_ms" -- "$floor" "$picture" & ;;
      game) run "${displays[game]}" game --late-ms "$late_ms" -- "$game_on" & ;;
      off) run "${displays[off]}" off --music-off -- "$game_off" & ;;
    esac
    runs+=($!)
    sleep "$stagger"
  done
  wait "${runs[@]}"
done

if ((play_ms > 0 && plays > 0)); then
  echo "playing $plays games of $((play_ms / 1000)) s at once" >&2
  players=()
  for ((p = 0; p < plays; ++p)); do
    start_x
    # Each from a folder of its own: one copy of the game runs per score
    # folder, and that is the folder beside the program.
    copy=$(mktemp -d "$work/program.XXXXXX")
    cp "$game" "$copy/"
    run "$x_display" play --idle-ms 1000 --play-ms "$play_ms" -- "$copy/$(basename "$game")" &
    players+=($!)
  done
  wait "${players[@]}"
fi

# median FILE KEY: the median of key's values in the file.
median() {
  [ -s "$work/$1" ] || { echo nan; return; }
  grep -oE "(^| )$2=[-0-9.]+" "$work/$1" | cut -d= -f2 | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

row() {  # label game floor unit scale goal
  awk -v l="$1" -v g="$2" -v f="$3" -v u="$4" -v s="$5" -v goal="$6" 'BEGIN {
    gs = (g == "nan") ? "-" : sprintf("%.3g %s", g * s, u)
    fs = (f == "nan" || f == "") ? "-" : sprintf("%.3g %s", f * s, u)
    rs = (g == "nan" || f == "nan" || f == "" || f == 0) ? "-" : sprintf("%.2fx", g / f)
    printf "| %-38s | %14s | %14s | %7s | %-8s |\n", l, gs, fs, rs, goal }'
}

printf "| %-38s | %14s | %14s | %7s | %-8s |\n" figure game floor ratio goal
printf "|%s|%s|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..40})" "$(printf -- '-%.0s' {1..16})" \
  "$(printf -- '-%.0s' {1..16})" "$(printf -- '-%.0s' {1..9})" "$(printf -- '-%.0s' {1..10})"
early="$((settle_ms / 1000))-$(( (settle_ms + idle_ms) / 1000 )) s"
late="$((late_ms / 1000))-$(( (late_ms + idle_ms) / 1000 )) s"
row "processor time, idle, music on ($early)" "$(median game idle_pct)" "$(median floor idle_pct)" "%" 1 ""
row "processor time, idle, music on ($late)" "$(median game late_idle_pct)" "$(median floor late_idle_pct)" "%" 1 "<= 3x"
row "processor time, idle, music off ($early)" "$(median off idle_pct)" "$(median floor idle_pct)" "%" 1 ""
row "start-up, exec to mapped window" "$(median game map_ms)" "$(median floor map_ms)" ms 1 "<= 1.5x"
row "processor time in the first 2 s" "$(median game cpu_first_ms)" "$(median floor cpu_first_ms)" s 0.001 ""
row "processor time in the first $(( (idle_ms + settle_ms) / 1000 )) s" "$(median game cpu_run_ms)" "$(median floor cpu_run_ms)" s 0.001 ""
row "processor time in the first $((late_ms / 1000)) s" "$(median game cpu_late_ms)" "$(median floor cpu_late_ms)" s 0.001 ""
row "threads after start-up ($((settle_ms / 1000)) s)" "$(median game threads)" "$(median floor threads)" "" 1 "<= 8"
row "threads at $((late_ms / 1000)) s" "$(median game late_threads)" "$(median floor late_threads)" "" 1 "<= 8"
row "resident memory after start-up ($((settle_ms / 1000)) s)" "$(median game rss_kb)" "$(median floor rss_kb)" MB 0.001024 "<= 1.6x"
row "resident memory at $((late_ms / 1000)) s" "$(median game late_rss_kb)" "$(median floor late_rss_kb)" MB 0.001024 "<= 1.6x"
row "processor time in $((play_ms / 1000)) s of play" "$(median play play_cpu_ms)" "" s 0.001 ""
row "resident memory after $((play_ms / 1000)) s of play" "$(median play play_rss_kb)" "$(median floor late_rss_kb)" MB 0.001024 ""
echo "(idle processor time in % of one core; medians of $rounds rounds and of $(wc -l <"$work/play" 2>/dev/null || echo 0) plays;"
echo " the floor of the memory after play is its figure at $((late_ms / 1000)) s)"

#!/usr/bin/env bash
# Files made to hurt, through the real program: a named pipe whose writer
# keeps it open and writes nothing, as the list file and as a picture, a
# name of a megabyte, and a progressive JPEG whose last scan repeats 1000 times. Each ends in an error
# box within a few seconds; the window answers keys meanwhile, and the CPU
# goes quiet after the error.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"
: "${DUOVAK_BUILD_DIR:?DUOVAK_BUILD_DIR must name the build tree}"
MAKE_BOMB="$DUOVAK_BUILD_DIR/bin/make_hostile_jpeg"
[[ -x "$MAKE_BOMB" ]] || fail "make_hostile_jpeg is not built"

ROOT="$E2E_WORK/root"
mkdir -p "$ROOT/work"
LIST="$ROOT/plaatjes.txt"

# The program's CPU time so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$DUOVAK_PID/stat"; }

# Box $1 opens within $2 seconds with a text matching $3; Enter closes it.
expect_error() {
    local line
    line=$(wait_box "$1" "$2")
    [[ "$line" =~ text=\[$3\] ]] || fail "box $1: expected '$3', got '$line'"
    press_key Return
    wait_closed "$1"
}

start_xvfb 1280x1024x24
start_duovak "$ROOT/work"
wait_box 1 >/dev/null
press_key Return
wait_closed 1
WIN=$(board_window)
sleep 0.5

# 1. The list file is a pipe whose writer is silent: an I/O error, not a hang.
mkfifo "$LIST"
exec 7<>"$LIST"
listed_start "$WIN"
expect_error 2 5 "I/O error [0-9]+\."
exec 7>&-
rm -f "$LIST"

# 2. A picture is such a pipe: "Stream read error".
mkfifo "$ROOT/work/pipe.jpg"
exec 8<>"$ROOT/work/pipe.jpg"
printf 'pipe.jpg\r\n' >"$LIST"
listed_start "$WIN"
expect_error 3 5 "Stream read error\."
exec 8>&-

# 3. A name of a megabyte, longer than any path the system takes: the box
# comes at once with the whole message, and the window answers.
long_name=$(printf 'n%.0s' $(seq 1000000)).bmp
printf '%s\r\n' "$long_name" >"$LIST"
listed_start "$WIN"
line=$(wait_box 4 5)
want="text=[Cannot open file \"$ROOT/work/$long_name\". File name too long.]"
[[ "$line" == *"$want" ]] || fail "box 4: not the whole message: '${line:0:200}…${line: -100}'"
press_key Return
wait_closed 4

# 4. The scan bomb on all 17 lines: the start loads its header and asks
# nothing; while it decodes the window answers (the explanation opens at
# once); opening a cell shows the JPEG error, and the workers go quiet.
"$MAKE_BOMB" repeat 1200x900 1000 "$ROOT/work/bomb.jpg" || fail "no scan bomb written"
: >"$LIST"
for _ in $(seq 17); do printf 'bomb.jpg\r\n' >>"$LIST"; done
listed_start "$WIN"
sleep 0.3
xdotool key --clearmodifiers alt+p
line=$(wait_box 5 2)
[[ "$line" == *"caption=[duovak]"* ]] || fail "the explanation did not open at once: '$line'"
press_key Return
wait_closed 5
shot="$E2E_WORK/board.png"
screenshot "$shot"
read -r BX BY < <(board_origin "$shot" "$WIN")
xdotool mousemove --sync $((BX + 96 + 48)) $((BY + 88 + 48)) click 1
expect_error 6 30 "JPEG error #[0-9]+\."
sleep 0.5
before=$(cpu_ticks)
sleep 1
after=$(cpu_ticks)
[[ $((after - before)) -le 20 ]] || fail "the program used $((after - before)) ticks in the second after the error"
[[ $(box_count) -eq 6 ]] || fail "more boxes than expected: $(wait_box 7 1)"

# Exit, with Yes: the program ends cleanly with decodes cancelled.
xdotool windowfocus --sync "$WIN"
xdotool key --clearmodifiers alt+e
wait_box 7 5 >/dev/null
press_key Return
wait_exit 10
echo "hostile files end-to-end: passed"

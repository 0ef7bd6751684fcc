# Shared helpers for the end-to-end tests: the real program under Xvfb.
# Source it from a test script; it expects DUOVAK_BIN (the program) and
# gives each test its own display, work folder and clean-up.
set -euo pipefail

: "${DUOVAK_BIN:?DUOVAK_BIN must name the duovak program}"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/duovak-e2e.XXXXXX")
E2E_LOG="$E2E_WORK/stderr.log"
XVFB_PID=""
DUOVAK_PID=""
OPENBOX_PID=""

e2e_cleanup() {
    [[ -n "$DUOVAK_PID" ]] && kill "$DUOVAK_PID" 2>/dev/null || true
    [[ -n "$OPENBOX_PID" ]] && kill "$OPENBOX_PID" 2>/dev/null || true
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    if [[ "${E2E_KEEP:-0}" != 1 ]]; then rm -rf "$E2E_WORK"; else echo "kept $E2E_WORK"; fi
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -f "$E2E_LOG" ]]; then
        echo "--- program's standard error:" >&2
        cat "$E2E_LOG" >&2
    fi
    [[ -n "${DISPLAY:-}" ]] && focus_report >&2
    exit 1
}

# Where the keyboard went, for a failure's report: the X input focus, the
# window manager's active window and the program's windows (a menu that has
# been open once keeps its window, unmapped).
focus_report() {
    echo "--- focus on $DISPLAY:"
    echo "input focus: $(xdotool getwindowfocus 2>&1 || true)"
    xprop -root _NET_ACTIVE_WINDOW 2>&1 || true
    local id
    for id in $(xdotool search --classname '^duovak$' 2>/dev/null || true); do
        echo "window $id: $(xwininfo -id "$id" 2>&1 | grep -E 'Map State|geometry' | tr -s ' \n' ' ')" \
            "$(xprop -id "$id" WM_NAME _NET_WM_WINDOW_TYPE 2>&1 | tr '\n' ' ')"
    done
}

# Starts Xvfb on a free display (it picks one itself) and exports DISPLAY;
# further arguments go to Xvfb.
start_xvfb() {
    local size=${1:-1280x1024x24}
    shift || true
    command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup installs it)"
    local fifo="$E2E_WORK/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset "$@" 3>"$fifo" >"$E2E_WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$number"
}

# Starts the program in folder $1 (default: the work folder), logging boxes.
start_duovak() {
    local dir=${1:-$E2E_WORK}
    (cd "$dir" && DUOVAK_LOG_BOXES=1 QT_QPA_PLATFORM=xcb exec "$DUOVAK_BIN" 2>"$E2E_LOG") &
    DUOVAK_PID=$!
}

box_count() { grep -c "^DUOVAK-BOX open " "$E2E_LOG" 2>/dev/null || true; }

# Waits until box number $1 (counted from 1) has opened; prints its line.
wait_box() {
    local n=$1 timeout=${2:-30} waited=0
    while [[ $(box_count) -lt $n ]]; do
        kill -0 "$DUOVAK_PID" 2>/dev/null || fail "the program ended while waiting for box $n"
        sleep 0.1
        waited=$((waited + 1))
        [[ $waited -lt $((timeout * 10)) ]] || fail "box $n did not open within ${timeout}s"
    done
    grep "^DUOVAK-BOX open " "$E2E_LOG" | sed -n "${n}p"
}

# Checks that box $1 said exactly caption $2 and text $3.
expect_box() {
    local line
    line=$(wait_box "$1" "${4:-30}")
    local want="DUOVAK-BOX open caption=[$2] text=[$3]"
    [[ "$line" == "$want" ]] || fail "box $1: expected '$want', got '$line'"
}

# The window that has keyboard focus gets the key (xdotool key names).
press_key() {
    sleep 0.2
    xdotool key --clearmodifiers "$1"
}

# The program's visible windows (the board and any boxes), one id a line.
program_windows() { xdotool search --onlyvisible --classname '^duovak$' 2>/dev/null || true; }

# Runs the command "$@" (an access key, e.g. `access_key s`) and waits until
# a new window of the program, the menu it opens, is on the screen: the
# reader's bridge passes the submenu's key on only once the menu shows.
# Waits up to 20 seconds.
open_menu_with() {
    local windows
    windows=$(program_windows | wc -l)
    "$@"
    for _ in $(seq 200); do
        [[ $(program_windows | wc -l) -gt $windows ]] && return 0
        sleep 0.1
    done
    fail "$* opened no menu"
}

is_board_window() { xprop -id "$1" WM_NAME 2>/dev/null | grep -Eq '= *("")?$'; }

# Waits for the board window to be mapped; prints its id.
board_window() {
    local id
    for _ in $(seq 100); do
        # The board window is the program's one window without a caption of
        # its own (WM_NAME empty; Qt still names it after the program).
        for id in $(program_windows); do
            if is_board_window "$id"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    fail "the board window did not appear"
}

# Window geometry as "X Y W H".
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print x, y, w, h}'
}

screenshot() { import -window root "$1"; }

# The colour of screen pixel (x, y) in a screenshot, as #RRGGBB.
pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | awk 'NR==2{print $3}' | cut -c1-7
}

# The screen position of board point (0, 0): the first row of the window
# below the menu bar whose pixel at board x = 99 is the covers' mint green,
# less the covers' 88.
board_origin() {
    local shot=$1 win=$2 x y w h
    read -r x y w h < <(window_geometry "$win")
    local column
    column=$(convert "$shot" -crop "1x200+$((x + 99))+$y" +repage -depth 8 txt:- |
        awk -F'[,: ]+' 'NR>1 && !found && $0 ~ /#C0DCC0/ {print $2; found=1}')
    [[ -n "$column" ]] || fail "no cover found in the screenshot"
    echo "$x $((y + column - 88))"
}

# Waits for the program to end and fails unless it ended with status 0 (a
# sanitizer's report at exit makes it non-zero).
wait_exit() {
    local timeout=${1:-10} status=0
    for _ in $(seq $((timeout * 10))); do
        if ! kill -0 "$DUOVAK_PID" 2>/dev/null; then
            wait "$DUOVAK_PID" 2>/dev/null || status=$?
            DUOVAK_PID=""
            [[ $status -eq 0 ]] || fail "the program ended with status $status"
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not end within ${timeout}s"
}

# Starts openbox on the display with its stock settings (no user
# configuration) and waits until it manages the screen.
start_openbox() {
    command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup installs it)"
    mkdir -p "$E2E_WORK/config"
    XDG_CONFIG_HOME="$E2E_WORK/config" openbox >"$E2E_WORK/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$OPENBOX_PID" 2>/dev/null || fail "openbox ended: $(cat "$E2E_WORK/openbox.log")"
        sleep 0.1
    done
    fail "openbox did not start"
}

# The outer frame of window $1 (title bar and borders included) as
# "X Y W H": its geometry widened by the window manager's frame extents.
outer_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(window_geometry "$1")
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *//p' | tr -d ',' | awk '{print $1, $2, $3, $4}')
    echo "$((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) $((h + ${top:-0} + ${bottom:-0}))"
}

# Waits up to $3 seconds (default 10) until the outer frame of window $1 is
# "$2" ("X Y W H"); fails with what it was instead, and $4 saying why.
wait_outer() {
    local deadline=$((SECONDS + ${3:-10})) got
    while :; do
        got=$(outer_geometry "$1")
        [[ $got == "$2" ]] && return 0
        ((SECONDS < deadline)) || fail "${4:-outer frame}: expected $2, got $got"
        sleep 0.1
    done
}

# Helpers for the end-to-end tests that read the program as a screen reader
# does: a window manager, a session bus with the AT-SPI bus and registry, and
# the program with its accessibility switched on. Source after lib.sh.
ATSPI_LAUNCHER=/usr/libexec/at-spi-bus-launcher
ATSPI_BOARD="$(dirname "${BASH_SOURCE[0]}")/atspi_board.py"
WM_PID=""
BUS_PID=""
LAUNCHER_PID=""
WATCH_PID=""

atspi_cleanup() {
    [[ -n "$WATCH_PID" ]] && kill "$WATCH_PID" 2>/dev/null || true
    # Without its session bus the launcher ends, and takes the accessibility
    # bus and the registry with it.
    [[ -n "$BUS_PID" ]] && kill "$BUS_PID" 2>/dev/null || true
    if [[ -n "$LAUNCHER_PID" ]]; then
        for _ in $(seq 30); do
            kill -0 "$LAUNCHER_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$LAUNCHER_PID" 2>/dev/null || true
    fi
    [[ -n "$WM_PID" ]] && kill "$WM_PID" 2>/dev/null || true
}
trap 'atspi_cleanup; e2e_cleanup' EXIT

# Openbox on the display, so that focus goes where a desktop sends it.
start_wm() {
    command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup installs it)"
    openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    WM_PID=$!
    sleep 0.5
}

# A session bus of our own, the accessibility bus and its registry; the
# program started after this exposes itself on them.
start_atspi() {
    command -v dbus-launch >/dev/null || fail "dbus-launch is missing (scripts/setup installs dbus-x11)"
    [[ -x "$ATSPI_LAUNCHER" ]] || fail "the AT-SPI bus launcher is missing (at-spi2-core)"
    /usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
        fail "pyatspi is missing (scripts/setup installs python3-pyatspi)"
    eval "$(dbus-launch --sh-syntax)"
    BUS_PID=$DBUS_SESSION_BUS_PID
    export DBUS_SESSION_BUS_ADDRESS
    "$ATSPI_LAUNCHER" --launch-immediately >"$E2E_WORK/atspi.log" 2>&1 &
    LAUNCHER_PID=$!
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The board as the reader sees it, one object a line (see atspi_board.py).
board_dump() { /usr/bin/python3 "$ATSPI_BOARD" dump; }

# The line of cell $1: "cell|k|name|state|flags".
cell_line() { board_dump | awk -F'|' -v k="$1" '$1 == "cell" && $2 == k'; }

# How long the waits below wait, in seconds: the sanitizer build on a busy
# machine is slow to start a game.
ATSPI_WAIT=${ATSPI_WAIT:-20}

# Waits until cell $1 reads state $2 and, if given, its flags match the
# pattern $3; fails with what it read instead.
expect_cell() {
    local line="" until=$((SECONDS + ATSPI_WAIT))
    while :; do
        line=$(cell_line "$1")
        [[ "$(cut -d'|' -f4 <<<"$line")" == "$2" && "$(cut -d'|' -f5 <<<"$line")" =~ ${3:-} ]] &&
            return 0
        [[ $SECONDS -lt $until ]] || fail "cell $1: expected '$2' (flags '${3:-}'), read '$line'"
        sleep 0.1
    done
}

# Waits until the one line of type $1 (board, clock, window) in the dump
# matches the pattern $2.
expect_dump() {
    local line="" until=$((SECONDS + ATSPI_WAIT))
    while :; do
        line=$(board_dump | grep "^$1|" || true)
        [[ "$line" =~ $2 ]] && return 0
        [[ $SECONDS -lt $until ]] || fail "expected a $1 line like '$2', read '$line'"
        sleep 0.1
    done
}

# Records the board's accessibility events in $1 until the test ends.
watch_events() {
    /usr/bin/python3 "$ATSPI_BOARD" watch "$1" 2>"$E2E_WORK/watch.log" &
    WATCH_PID=$!
    for _ in $(seq 50); do
        grep -q '^watching' "$1" 2>/dev/null && break
        sleep 0.1
    done
    sleep 0.5
}

# Helpers for the end-to-end tests that read the program as a screen reader
# does: a session bus with the AT-SPI bus and registry, and the program with
# its accessibility switched on. Source after lib.sh.
ATSPI_LAUNCHER=/usr/libexec/at-spi-bus-launcher
ATSPI_BOARD="$(dirname "${BASH_SOURCE[0]}")/atspi_board.py"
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
}
trap 'atspi_cleanup; e2e_cleanup' EXIT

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

# The line of cell $1: "cell|k|name|flags"; the name is the cell's place
# and what it shows ("1 2 dicht").
cell_line() { board_dump | awk -F'|' -v k="$1" '$1 == "cell" && $2 == k'; }

# How long the waits below wait, in seconds: the sanitizer build on a busy
# machine is slow to start a game.
ATSPI_WAIT=${ATSPI_WAIT:-20}

# Waits until cell $1 reads $2 (its place and state, "1 2 dicht") and, if
# given, its flags match the pattern $3; fails with what it read instead.
expect_cell() {
    local line="" until=$((SECONDS + ATSPI_WAIT))
    while :; do
        line=$(cell_line "$1")
        [[ "$(cut -d'|' -f3 <<<"$line")" == "$2" && "$(cut -d'|' -f4 <<<"$line")" =~ ${3:-} ]] &&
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

# Waits until window $1 is the active one, both for the window manager
# (_NET_ACTIVE_WINDOW) and for the program as a reader sees it: before that
# the menu's access keys, shortcuts of the active window, do nothing.
wait_active() {
    local line="" until=$((SECONDS + ATSPI_WAIT))
    while :; do
        if [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; then
            line=$(board_dump | grep '^window|' || true)
            [[ $line == 'window|duovak|active' ]] && return 0
        fi
        [[ $SECONDS -lt $until ]] ||
            fail "window $1 is not active: the window manager's is $(xdotool getactivewindow 2>&1), the reader read '$line'"
        sleep 0.1
    done
}

# Presses the access key Alt+$1 quickly while the registry cannot answer
# (stopped for half a second): the bridge gives the held Alt press back only
# after the letter has opened its menu, as with a slow reader.
access_key_with_late_registry() {
    local registry="" pid
    # The registry of this test's bus, found by the display it was given.
    for pid in $(pgrep -f at-spi2-registryd || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && registry=$pid
    done
    [[ -n "$registry" ]] || fail "no accessibility registry for display $DISPLAY"
    kill -STOP "$registry"
    xdotool key --clearmodifiers "alt+$1"
    sleep 0.5
    kill -CONT "$registry"
}

# Presses the access key Alt+$1 as a player does, Alt first and held. Qt's
# accessibility bridge holds each key until the registry has answered and
# then delivers it again, while shortcuts are matched on the raw key, so
# whether the Alt press or the menu comes first depends on the registry's
# timing (the program drops an Alt press that comes back after the menu has
# opened). Holding Alt for a second gives every run the same order.
access_key() {
    xdotool keydown alt
    sleep 1
    xdotool key "$1"
    xdotool keyup alt
}

# Presses key $1 on box $2 and lets it go once the box has closed (at once:
# hold_until_closed; close_box_with first lets the box settle). Qt's
# accessibility bridge holds each key until the registry has seen it, and
# drops a release whose window has gone by then without freeing it, which
# the sanitizer build reports as a leak at exit.
close_box_with() {
    sleep 0.2
    hold_until_closed "$@"
}
# Answers box $1 with Space on its focused button, as a player does: the
# button acts on the key's release, so the release reaches the reader before
# the window that the answer opens. (The release of a key held until the box
# has closed may reach Orca after that window, and Orca 43 then takes the
# window for the one it had read already and says nothing of it.)
answer_box_with_space() {
    sleep 0.2
    xdotool key --clearmodifiers space
    wait_closed "$1"
}
hold_until_closed() {
    xdotool keydown "$1"
    wait_closed "$2"
    xdotool keyup "$1"
}

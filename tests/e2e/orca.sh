# Helpers for the end-to-end tests that listen to the real screen reader:
# Orca (with its default settings, unless told otherwise) on the test's own
# AT-SPI bus, speaking through a speech-dispatcher of its own whose sound
# goes to libao's null driver. What Orca said is read from its debug log
# ("SPEECH OUTPUT" lines). Source after lib.sh and atspi.sh, and call
# start_orca after start_atspi.
ORCA_PID=""
SPEECHD_PID=""
ORCA_LOG=""
# The number of the first log line that orca_said looks at.
ORCA_MARK=1

orca_cleanup() {
    [[ -n "$ORCA_PID" ]] && kill "$ORCA_PID" 2>/dev/null || true
    [[ -n "$SPEECHD_PID" ]] && kill "$SPEECHD_PID" 2>/dev/null || true
    if [[ -n "$ORCA_PID" ]]; then
        for _ in $(seq 30); do
            kill -0 "$ORCA_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$ORCA_PID" 2>/dev/null || true
        wait "$ORCA_PID" 2>/dev/null || true
    fi
}
trap 'orca_cleanup; atspi_cleanup; e2e_cleanup' EXIT

# Orca is the one thing a machine may lack; everything else scripts/setup
# installs, so its absence fails.
orca_or_skip() {
    if ! command -v orca >/dev/null; then
        echo "SKIP: orca is not installed (scripts/setup installs it)"
        exit 77
    fi
}

# Orca starts only where no other Orca of the same user runs, so the tests
# that run it take turns: each holds this lock until it ends.
ORCA_LOCK="${TMPDIR:-/tmp}/duovak-orca-$(id -u).lock"

# Waits for its turn, then starts speech-dispatcher and Orca in a home of
# their own and waits until Orca has said that it is on. $1 picks Orca's
# settings: "default", or "fast" for a power user's (rate 90, no key echo,
# brief verbosity), which Orca reads from the user settings file of its home.
start_orca() {
    local settings=${1:-default}
    [[ $settings == default || $settings == fast ]] || fail "no such Orca settings: $settings"
    exec {ORCA_LOCK_FD}>"$ORCA_LOCK"
    flock -w 900 "$ORCA_LOCK_FD" || fail "another test kept Orca for 15 minutes ($ORCA_LOCK)"
    local others
    others=$(pgrep -u "$(id -u)" -x orca || true)
    [[ -z "$others" ]] ||
        fail "an Orca of this user runs already (pid $others), and Orca runs once per user"
    command -v speech-dispatcher >/dev/null ||
        fail "speech-dispatcher is missing (scripts/setup installs it)"
    local home="$E2E_WORK/home"
    mkdir -p "$home/.config/speech-dispatcher" "$home/run"
    chmod 700 "$home/run"
    # Speech to nowhere: libao's null driver takes the sound and drops it.
    cat >"$home/.config/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
EOF
    echo "default_driver=null" >"$home/.libao"
    # Orca writes its debug log through a buffer of some kilobytes, so an
    # utterance may reach the file only once Orca has more to say: the
    # customisations it runs at start (after opening the log) flush each line.
    mkdir -p "$home/.local/share/orca"
    cat >"$home/.local/share/orca/orca-customizations.py" <<'EOF'
from orca import debug
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
EOF
    if [[ $settings == fast ]]; then
        # The settings file holds what the user changed, in the default
        # profile; Orca takes the rest from its own defaults.
        cat >"$home/.local/share/orca/user-settings.conf" <<'EOF'
{
    "general": {},
    "profiles": {
        "default": {
            "profile": ["Default", "default"],
            "voices": {
                "default": {"rate": 90},
                "uppercase": {"average-pitch": 7.0},
                "hyperlink": {},
                "system": {}
            },
            "enableKeyEcho": false,
            "speechVerbosityLevel": 0
        }
    },
    "pronunciations": {},
    "keybindings": {}
}
EOF
    fi
    export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config"
    export XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
    export GSETTINGS_BACKEND=memory
    local socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
    mkdir -p "$(dirname "$socket")"
    speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
        --socket-path "$socket" --log-dir "$E2E_WORK" >"$E2E_WORK/speechd.out" 2>&1 &
    SPEECHD_PID=$!
    for _ in $(seq 100); do
        [[ -S "$socket" ]] && break
        kill -0 "$SPEECHD_PID" 2>/dev/null ||
            fail "speech-dispatcher ended: $(cat "$E2E_WORK/speechd.out")"
        sleep 0.1
    done
    [[ -S "$socket" ]] || fail "speech-dispatcher made no socket"
    export SPEECHD_ADDRESS="unix_socket:$socket"
    ORCA_LOG="$E2E_WORK/orca.log"
    orca --debug-file="$ORCA_LOG" >"$E2E_WORK/orca.out" 2>&1 &
    ORCA_PID=$!
    orca_said "^Screen reader on" 60 >/dev/null
}

# What Orca spoke from log line $1 on, one utterance a line: its log line's
# number counted from $1 (from 1), the time Orca logged it (HH:MM:SS.micro)
# and the utterance, separated by tabs. Orca logs the utterance in quotes,
# then the voice.
orca_timed_utterances() {
    tail -n "+${1:-1}" "$ORCA_LOG" 2>/dev/null | grep -n "SPEECH OUTPUT: '" |
        sed -E "s/^([0-9]+):([0-9:.]+) - .*SPEECH OUTPUT: '(.*)'( voice=[^ {]*)? *\{[^{}]*\}$/\1\t\2\t\3/"
}
# The same as "number:utterance", and the utterances alone.
orca_utterances() { orca_timed_utterances "${1:-1}" | cut -f1,3 | sed 's/\t/:/'; }
orca_speech() { orca_timed_utterances "${1:-1}" | cut -f3-; }

# Starts the next waits after everything Orca has logged so far.
orca_mark() { ORCA_MARK=$(($(wc -l <"$ORCA_LOG") + 1)); }

# Waits until Orca has spoken an utterance that matches the extended regular
# expression $1 since the mark (for up to $2 seconds, default ATSPI_WAIT);
# then moves the mark past it and keeps the utterance in ORCA_SAID. Fails
# when it does not come. ORCA_SAID_LINE is the utterance's line in the log.
# It looks every ORCA_POLL seconds.
ORCA_POLL=${ORCA_POLL:-0.1}
orca_heard() {
    local until=$((SECONDS + ${2:-$ATSPI_WAIT})) line text
    while :; do
        while IFS= read -r line; do
            text=${line#*:}
            if [[ $text =~ $1 ]]; then
                ORCA_SAID_LINE=$((ORCA_MARK + ${line%%:*} - 1))
                ORCA_MARK=$((ORCA_SAID_LINE + 1))
                ORCA_SAID=$text
                return 0
            fi
        done < <(orca_utterances "$ORCA_MARK")
        kill -0 "$ORCA_PID" 2>/dev/null || fail "Orca ended while waiting for '$1'"
        [[ $SECONDS -lt $until ]] || return 1
        sleep "$ORCA_POLL"
    done
}

# The same, failing the test when the utterance does not come; prints it.
orca_said() {
    orca_heard "$@" ||
        fail "Orca did not say '$1'; since the mark it said: $(orca_speech "$ORCA_MARK" | tail -20 | tr '\n' '|')"
    echo "$ORCA_SAID"
}

# The board heard through Orca with settings $1 (see start_orca), the
# program started in folder $2 (the sample set's by default): the display
# without autorepeat (close_box_with holds a key until its box has closed),
# openbox, the buses, Orca and the program; the greeting heard and closed,
# and the Start menu open on the active board window, WIN. The menu's M then
# starts the listed game, its Z the chosen one.
start_board_by_ear() {
    start_xvfb 1280x1024x24 -r
    start_openbox
    start_atspi
    start_orca "${1:-default}"
    start_duovak "${2:-$SAMPLES}"
    expect_box 1 "duovak" "$GREETING" >/dev/null
    orca_said "^Klik op Start om plaatjes" >/dev/null
    close_box_with Return 1
    WIN=$(board_window)
    xdotool windowfocus --sync "$WIN"
    wait_active "$WIN"
    # The submenu's key works once the menu shows.
    open_menu_with access_key s
}

# The board by ear as above, then the listed start by its access key (M),
# once Orca has said that the game began.
start_listed_game_by_ear() {
    start_board_by_ear "$@"
    orca_mark
    xdotool key --clearmodifiers m
    orca_said "^Spel begonnen, 120 seconden\.?$" >/dev/null
}

# What Orca put on the braille display, one line of the log a line, each
# after its log line's number, from log line $1 on.
orca_braille() {
    tail -n "+${1:-1}" "$ORCA_LOG" 2>/dev/null | grep -n "BRAILLE LINE:  '" |
        sed -E "s/^([0-9]+):.*BRAILLE LINE:  '(.*)'$/\1:\2/"
}

# Waits until Orca has brailled a line that is exactly $1 (an extended
# regular expression) since log line $2 (for up to $3 seconds, default
# ATSPI_WAIT); fails with what it brailled instead.
orca_brailled() {
    local until=$((SECONDS + ${3:-$ATSPI_WAIT}))
    until orca_braille "$2" | cut -d: -f2- | grep -Eqx -- "$1"; do
        [[ $SECONDS -lt $until ]] ||
            fail "Orca did not braille '$1'; since line $2 it brailled: $(orca_braille "$2" | cut -d: -f2- | tail -20 | tr '\n' '|')"
        sleep 0.1
    done
}

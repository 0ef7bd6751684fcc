#!/usr/bin/env bash
# One whole game of the sample set played by keys alone, by ear: a player
# who hears each card through the real Orca (default settings, speech into
# libao's null driver) and remembers every picture heard. A turn opens a pair
# whose two cards have both been heard, if there is one; else the first card
# not yet heard and, as second, the card where its picture was heard before
# or else the next card not yet heard. The ring takes the shortest
# way by arrows (or Home). Prints, per card, the keys pressed and the seconds
# of speech Orca gave for them (each utterance as long as espeak-ng takes to
# say it at the default rate, the voice of the game's language), and whether
# the game was won within its 120 seconds.
#   bench/orca_game.sh [duovak program]   (default: build/bin/duovak)
root=$(cd "$(dirname "$0")/.." && pwd)
export DUOVAK_BIN=${1:-${DUOVAK_BIN:-$root/build/bin/duovak}}
export DUOVAK_SOURCE_DIR=${DUOVAK_SOURCE_DIR:-$root}
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/listed_game.sh"
source "$root/tests/e2e/atspi.sh"
source "$root/tests/e2e/orca.sh"
orca_or_skip
# A failure also shows the cells that are not closed, as a reader reads them.
eval "$(declare -f focus_report | sed '1s/focus_report/window_focus_report/')"
focus_report() {
    window_focus_report
    board_dump 2>&1 | grep -v '|dicht|' || true
}
command -v espeak-ng >/dev/null || fail "espeak-ng is missing (scripts/setup installs it)"

start_xvfb 1280x1024x24 -r
start_openbox
start_atspi
start_orca
start_duovak "$SAMPLES"
expect_box 1 "duovak" "$GREETING" >/dev/null
close_box_with Return 1
WIN=$(board_window)
xdotool windowfocus --sync "$WIN"
wait_active "$WIN"
open_menu_with access_key s
orca_mark
xdotool key --clearmodifiers m
orca_said "^Spel begonnen" >/dev/null
started=$SECONDS
speech_from=$ORCA_MARK

KEYS=0
BOXES=1
TIMED_OUT=no
# A warning of the time left may follow what a key says, in one message.
WARNING='(\. nog [0-9]+ seconden?)?\.?$'
# Presses key $1 and waits until Orca has said something matching $2
# (followed, perhaps, by a warning); SAID is that utterance without the
# warning and Orca's closing full stop.
press() {
    local mark seconds
    # Near the clock's 0 (it counts the ticks it gets, which a busy program
    # gets late) no key is pressed until the time-out box has come and gone.
    if [[ $TIMED_OUT == no && $((SECONDS - started)) -ge 90 ]]; then
        seconds=$(board_dump | awk -F'|' '$1 == "clock" { print $3 }')
        if [[ -n $seconds && $seconds -le 3 ]]; then
            expect_box $((BOXES + 1)) "duovak" "$TIME_UP" 20 >/dev/null
            TIMED_OUT=yes
            close_boxes
        fi
    fi
    orca_mark
    mark=$ORCA_MARK
    xdotool key --clearmodifiers "$1"
    KEYS=$((KEYS + 1))
    if ! orca_heard "$2$WARNING" 10; then
        # The time-out box came and took the key: close it, press again.
        if [[ $TIMED_OUT == no ]] && grep -q "text=\[$TIME_UP\]" "$E2E_LOG"; then
            TIMED_OUT=yes
            close_boxes
            ORCA_MARK=$mark
            press "$@"
            return
        fi
        ORCA_MARK=$mark
        orca_said "$2$WARNING" 20 >/dev/null
    fi
    SAID=${ORCA_SAID%.}
    SAID=${SAID%. nog * seconde*}
    echo "$(date +%T.%N) $1 -> $SAID" >>"$E2E_WORK/keys.txt"
}

# The open boxes (praise or time-out) are closed with Enter; then waits for
# the board's window to be active again (or for the next box, the time-out
# coming in between).
close_boxes() {
    local until=$((SECONDS + ATSPI_WAIT))
    while :; do
        while [[ $(box_count) -gt $BOXES ]]; do
            BOXES=$((BOXES + 1))
            # One that a key for the board has closed already needs none.
            [[ $(closed_count) -ge $BOXES ]] && continue
            close_box_with Return "$BOXES"
            KEYS=$((KEYS + 1))
        done
        if [[ $(xdotool getactivewindow 2>/dev/null) == "$WIN" &&
            $(board_dump | grep '^window|' || true) == 'window|duovak|active' ]]; then
            return 0
        fi
        [[ $SECONDS -lt $until ]] || fail "the board did not become active again"
        sleep 0.1
    done
}

# Presses key $1, which puts the ring on cell $2, and waits until Orca has
# read the cell: its place, then what it shows.
move() {
    press "$1" "^rij $((($2 - 1) / 7 + 1)), kolom $((($2 - 1) % 7 + 1)) push button"
    orca_said '.' >/dev/null
}

RING=1
# Moves the ring to cell $1 by the fewest keys.
ring_to() {
    local to=$1 r c tr tc key n
    local via_home=$(((to - 1) / 7 + (to - 1) % 7 + 1))
    r=$(((RING - 1) / 7)) c=$(((RING - 1) % 7)) tr=$(((to - 1) / 7)) tc=$(((to - 1) % 7))
    local direct=$(((tr > r ? tr - r : r - tr) + (tc > c ? tc - c : c - tc)))
    if [[ $to -ne $RING && $via_home -lt $direct ]]; then
        move Home 1
        RING=1 r=0 c=0
    fi
    while [[ $RING -ne $to ]]; do
        r=$(((RING - 1) / 7)) c=$(((RING - 1) % 7))
        if ((tr > r)); then key=Down n=7; elif ((tr < r)); then key=Up n=-7
        elif ((tc > c)); then key=Right n=1; else key=Left n=-1; fi
        RING=$((RING + n))
        move "$key" "$RING"
    done
}

# Opens cell $1 (the ring there first); SAID is what Orca said of it.
open_cell() {
    ring_to "$1"
    press space '^(gevonden.*|[^ ]+, geen paar met .*|[^ ,.]+)'
    # A cell's reading that came late ("dicht", "gevonden zon") is not the
    # message of the press.
    while [[ $SAID == dicht || $SAID == "gevonden "* ]]; do
        orca_said '^(gevonden.*|[^ ]+, geen paar met .*|[^ ,.]+)'"$WARNING" >/dev/null
        SAID=${ORCA_SAID%.}
        SAID=${SAID%. nog * seconde*}
    done
}

declare -A heard_at # picture -> cell heard and not yet found
declare -A heard    # cell -> 1 once its picture is known
found=0
# The first card whose picture has not been heard, or 0.
next_unheard() {
    local k
    for k in $(seq 1 34); do
        [[ -z "${heard[$k]:-}" ]] && { echo "$k"; return; }
    done
    echo 0
}

# The ring is hidden: the first Space shows it on cell 1.
move space 1
# Pairs whose two cards have both been heard, to be opened next.
known_pairs=()
while [[ $found -lt 17 ]]; do
    if [[ ${#known_pairs[@]} -gt 0 ]]; then
        first=${known_pairs[0]%:*}
        second=${known_pairs[0]#*:}
        known_pairs=("${known_pairs[@]:1}")
        open_cell "$first"
    else
        first=$(next_unheard)
        [[ $first -ne 0 ]] || fail "every card heard, $found pairs found"
        open_cell "$first"
        picture=$SAID
        heard[$first]=1
        if [[ -n "${heard_at[$picture]:-}" ]]; then
            second=${heard_at[$picture]}
        else
            heard_at[$picture]=$first
            second=$(next_unheard)
        fi
    fi
    open_cell "$second"
    said=$SAID
    heard[$second]=1
    if [[ $said == gevonden* ]]; then
        found=$((found + 1))
        expect_box $((BOXES + 1)) "duovak" "$PRAISE" 20 >/dev/null
    else
        # The second card's picture, heard before: its pair is known.
        other=${said%%, geen paar met*}
        if [[ -n "${heard_at[$other]:-}" ]]; then
            known_pairs+=("${heard_at[$other]}:$second")
        else
            heard_at[$other]=$second
        fi
    fi
    close_boxes
    press space '^dicht'
    close_boxes
done
played=$((SECONDS - started))
won=no
if [[ $TIMED_OUT == no ]]; then
    for _ in $(seq 30); do
        grep -q "Gefeliciteerd" "$E2E_LOG" && { won=yes; break; }
        sleep 0.1
    done
fi

# Seconds of speech for everything Orca said from the start to the end.
total=0
utterances=0
while IFS= read -r text; do
    bytes=$(espeak-ng -v nl --stdout "$text" 2>/dev/null | wc -c)
    total=$(awk -v t="$total" -v b="$bytes" 'BEGIN { print t + (b > 44 ? (b - 44) / 44100 : 0) }')
    utterances=$((utterances + 1))
done < <(orca_speech "$speech_from")
awk -v keys="$KEYS" -v speech="$total" -v n="$utterances" -v played="$played" -v won="$won" 'BEGIN {
    printf "one game by keys through Orca: 34 cards, %d keys, %d utterances\n", keys, n
    printf "keys per card:              %.1f\n", keys / 34
    printf "seconds of speech per card: %.2f (%.0f s for the game)\n", speech / 34, speech
    printf "played in %d s with speech to nowhere; won within 120 s: %s\n", played, won
}'
close_boxes
wmctrl -i -c "$WIN"
wait_exit 10

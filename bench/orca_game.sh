#!/usr/bin/env bash
# One whole game of the sample set played by keys alone and by ear, with the
# real Orca (speech into libao's null driver). The player remembers every
# card heard: a turn opens a pair whose two cards have both been heard, if
# there is one; else the first card not yet heard and, as second, the card
# where its picture was heard before or else the next card not yet heard.
# The ring goes by the jump keys (the row's digit, then the column's), or by
# an arrow to a neighbouring card; or by arrows alone: the fewest (Home and
# End among them), never onto the place without a cell.
#
# The player hears each utterance for as long as espeak-ng takes to say it
# at Orca's rate, in the voice of the game's language, one after the other
# from when Orca logged it; a key cuts off what is still being said. The
# bench waits that long for real, so the program and Orca get a player's
# rhythm. One player waits for all the speech a key brings; the other
# presses on once the words it needs have been said (the place after a move,
# the picture, "gevonden" and the praise box, "dicht", the first word after a
# box closed). Either then takes its reaction time before the next key.
#
# It prints the keys and the seconds of speech per card, the seconds to the
# win (from the key that starts the game to the word that finds the last
# pair), where they went by kind of utterance, the most words Orca said after
# a move and after the praise box closed, and the delay from a key to its
# message (bench/orca_game_figures.py).
#   bench/orca_game.sh [--orca default|fast] [--player wait|press-on]
#                      [--moves jumps|arrows] [--reaction SECONDS]
#                      [--deadline SECONDS] [program]
# --orca fast is a power user's Orca: rate 90, no key echo, brief verbosity.
# --moves jumps (the default) moves by the digits, arrows by arrows alone.
# --reaction defaults to 0.25 s for the player who presses on, 0 for the one
# who waits. A game that takes longer than --deadline (1800 s) fails, as does
# a key whose words do not come within 20 s. The program defaults to
# build/bin/duovak.
root=$(cd "$(dirname "$0")/.." && pwd)
export LC_ALL=C
usage() { sed -n '/^#   bench/,/^# build/s/^# \{0,1\}//p' "$0"; }
SETTINGS=default PLAYER=wait MOVES=jumps REACTION="" DEADLINE=1800
while [[ $# -gt 0 ]]; do
    case $1 in
    --orca) SETTINGS=${2:-} && shift 2 ;;
    --player) PLAYER=${2:-} && shift 2 ;;
    --moves) MOVES=${2:-} && shift 2 ;;
    --reaction) REACTION=${2:-} && shift 2 ;;
    --deadline) DEADLINE=${2:-} && shift 2 ;;
    -h | --help) usage && exit 0 ;;
    -*) usage >&2 && exit 2 ;;
    *) break ;;
    esac
done
[[ $SETTINGS == default || $SETTINGS == fast ]] || { usage >&2; exit 2; }
[[ $PLAYER == wait || $PLAYER == press-on ]] || { usage >&2; exit 2; }
[[ $MOVES == jumps || $MOVES == arrows ]] || { usage >&2; exit 2; }
[[ -n $REACTION ]] || { [[ $PLAYER == wait ]] && REACTION=0 || REACTION=0.25; }
[[ $REACTION =~ ^[0-9]*\.?[0-9]+$ && $DEADLINE =~ ^[0-9]+$ ]] || { usage >&2; exit 2; }
export DUOVAK_BIN=${1:-${DUOVAK_BIN:-$root/build/bin/duovak}}
export DUOVAK_SOURCE_DIR=${DUOVAK_SOURCE_DIR:-$root}
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/listed_game.sh"
source "$root/tests/e2e/atspi.sh"
source "$root/tests/e2e/orca.sh"
orca_or_skip
# The player's keys wait for Orca, not for the bench.
ORCA_POLL=0.02
# A failure also shows the cells that are not closed, as a reader reads them.
eval "$(declare -f focus_report | sed '1s/focus_report/window_focus_report/')"
focus_report() {
    window_focus_report
    board_dump 2>&1 | grep -v '|dicht|' || true
}
command -v espeak-ng >/dev/null || fail "espeak-ng is missing (scripts/setup installs it)"

# Times are microseconds since the local midnight, as Orca's log has them.
MIDNIGHT_US=$(($(date -d 'today 00:00' +%s) * 1000000))
now_us() { NOW=$((${EPOCHREALTIME/./} - MIDNIGHT_US)); }
# Orca's "HH:MM:SS.micro" in $1.
clock_us() { CLOCK=$(((10#${1:0:2} * 3600 + 10#${1:3:2} * 60 + 10#${1:6:2}) * 1000000 + 10#${1:9:6})); }
sleep_us() { (($1 > 0)) && sleep "$(printf '%d.%06d' $(($1 / 1000000)) $(($1 % 1000000)))"; }
REACTION_US=$(awk -v s="$REACTION" 'BEGIN { printf "%d", s * 1000000 }')
KEY_WAIT=20

start_board_by_ear "$SETTINGS"
# Orca's rate as speech-dispatcher has it (-100 to 100), in espeak-ng's words
# a minute as speech-dispatcher's espeak-ng module turns it.
sd_rate=$(grep -o 'SD rate -\?[0-9]*' "$ORCA_LOG" | tail -1 | awk '{ print $3 }')
[[ -n $sd_rate ]] || fail "Orca's log says no speech rate"
module_conf=/etc/speech-dispatcher/modules/espeak-ng.conf
conf() { awk -v k="$1" '$1 == k { v = $2 } END { print v + 0 }' "$module_conf" 2>/dev/null; }
min_rate=$(conf EspeakMinRate) normal_rate=$(conf EspeakNormalRate) max_rate=$(conf EspeakMaxRate)
# The module's own defaults, where its file says nothing.
((min_rate && normal_rate && max_rate)) || min_rate=80 normal_rate=170 max_rate=449
if ((sd_rate < 0)); then
    WPM=$((normal_rate + (normal_rate - min_rate) * sd_rate / 100))
else
    WPM=$((normal_rate + (max_rate - normal_rate) * sd_rate / 100))
fi
VOICE=nl

# How long espeak-ng says $1, in SPOKEN.
declare -A spoken_us
speech_us() {
    if [[ -z ${spoken_us[$1]+x} ]]; then
        local bytes
        bytes=$(espeak-ng -v "$VOICE" -s "$WPM" --stdout "$1" 2>/dev/null | wc -c)
        # 22050 samples of 16 bits a second after a 44-byte header.
        spoken_us[$1]=$((bytes > 44 ? (bytes - 44) * 1000000 / 44100 : 0))
    fi
    SPOKEN=${spoken_us[$1]}
}

# The key being played: its kind, name and cell, when it went down, the
# first log line after it, and when the words the player needs end.
KEY_KIND="" KEY_NAME="" KEY_CELL=0 KEY_AT=0 KEY_LINE=1 NEEDED_END=0
# Its message: the log line of the utterance the player needed first (the
# game's own, for a pair). And when the word that finds the last pair ends.
MESSAGE_LINE=0 WON_AT=0
KEYS=0 BOXES=1 found=0 PLACE_APART=no
KEYS_FILE="$E2E_WORK/keys.tsv"
: >"$KEYS_FILE"

# Presses key $2, of kind $1, aiming at cell $3.
key() {
    now_us
    ((NOW < DEADLINE_AT)) ||
        fail "the game took longer than its deadline of $DEADLINE s: $found pairs found in $KEYS keys"
    orca_mark
    KEY_LINE=$ORCA_MARK KEY_KIND=$1 KEY_NAME=$2 KEY_CELL=${3:-0} MESSAGE_LINE=0
    now_us
    KEY_AT=$NOW NEEDED_END=$NOW
    KEYS=$((KEYS + 1))
    if [[ $1 == enter ]]; then
        hold_until_closed Return "$3"
    else
        xdotool key --clearmodifiers "$2"
    fi
}

# When the speech since the key ends, in SPEECH_END: Orca's utterances one
# after the other, each from when Orca logged it or when the one before has
# ended; up to log line $1 (all so far when 0), that one cut after the words
# $2.
speech_end() {
    local end=$KEY_AT n at text
    while IFS=$'\t' read -r n at text; do
        n=$((KEY_LINE + n - 1))
        (($1 == 0 || n <= $1)) || break
        clock_us "$at"
        ((CLOCK > end)) && end=$CLOCK
        if ((n == $1)); then speech_us "$2"; else speech_us "$text"; fi
        end=$((end + SPOKEN))
    done < <(orca_timed_utterances "$KEY_LINE")
    SPEECH_END=$end
}

# Waits until Orca has said, after the mark, an utterance matching $1 (an
# extended regular expression); its first group that matched holds the words
# the player needs, else all of it. SAID is the utterance without a warning
# of the time left or Orca's closing full stop. Fails after KEY_WAIT
# seconds, saying what the key brought instead.
# A warning of the time left may follow what a key says, in one message.
WARNING='(\. nog [0-9]+ seconden?)?\.?$'
# With $2 seconds, it returns 1 after them instead of failing.
listen() {
    local until=$((SECONDS + ${2:-$KEY_WAIT}))
    while :; do
        if orca_heard "$1" 1; then
            # Orca's word for a box that opens is no answer from the board.
            [[ $ORCA_SAID =~ ^alert( duovak)?\.?$ ]] || break
            continue
        fi
        # The time-out box came and took the key: close it, press again.
        if [[ $(box_count) -gt $BOXES ]] &&
            grep "^DUOVAK-BOX open " "$E2E_LOG" | tail -1 | grep -qF "text=[$TIME_UP]"; then
            local kind=$KEY_KIND name=$KEY_NAME cell=$KEY_CELL
            KEY_KIND=taken
            settle
            close_boxes
            key "$kind" "$name" "$cell"
            listen "$@"
            return
        fi
        [[ $SECONDS -lt $until ]] || [[ -z ${2:-} ]] || return 1
        [[ $SECONDS -lt $until ]] ||
            fail "key $KEY_NAME ($KEY_KIND, cell $KEY_CELL, key $KEYS) brought nothing like '$1' within $KEY_WAIT s; after it Orca said: $(orca_speech "$KEY_LINE" | tail -20 | tr '\n' '|')"
    done
    local needed=$ORCA_SAID i
    [[ $ORCA_SAID =~ $1 ]]
    for ((i = 1; i < ${#BASH_REMATCH[@]}; i++)); do
        [[ -n ${BASH_REMATCH[i]} ]] && { needed=${BASH_REMATCH[i]}; break; }
    done
    speech_end "$ORCA_SAID_LINE" "$needed"
    ((SPEECH_END > NEEDED_END)) && NEEDED_END=$SPEECH_END
    ((MESSAGE_LINE)) || MESSAGE_LINE=$ORCA_SAID_LINE
    SAID=${ORCA_SAID%.}
    SAID=${SAID%. nog * seconde*}
}
# The same from the key on.
listen_since_key() {
    ORCA_MARK=$KEY_LINE
    listen "$@"
}

# Waits until the player presses on: once the words it needs are said (and
# for the one who waits, all the speech), and its reaction time after that.
# Then writes down the key.
settle() {
    local ready
    while :; do
        ready=$NEEDED_END
        if [[ $PLAYER == wait ]]; then
            speech_end 0 ""
            ((SPEECH_END > ready)) && ready=$SPEECH_END
        fi
        ready=$((ready + REACTION_US))
        now_us
        ((NOW < ready)) || break
        sleep_us $((ready - NOW))
        # The one who waits hears what came meanwhile.
        [[ $PLAYER == wait ]] || break
    done
    printf '%s\t%s\t%d\t%d\t%d\t%d\t%d\n' "$KEY_KIND" "$KEY_NAME" "$KEY_CELL" "$KEY_LINE" \
        "$KEY_AT" "$ready" "$MESSAGE_LINE" >>"$KEYS_FILE"
}

# The open boxes (praise or time-out) are closed with Enter, each a key whose
# needed word is the first one Orca says after it, or the board's window
# active again when it says none; then waits until the board's window is
# active again (or for the next box, the time-out coming in between).
board_active() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$WIN" &&
        $(board_dump | grep '^window|' || true) == 'window|duovak|active' ]]
}
# An utterance that is not a key's echo (Orca ends those with a blank), and
# its first word.
FIRST_WORD='^([^ ]+)(.*[^ ])?$'
close_boxes() {
    local until=$((SECONDS + ATSPI_WAIT)) closed=no
    [[ $(box_count) -gt $BOXES ]] || return 0
    while :; do
        while [[ $(box_count) -gt $BOXES ]]; do
            BOXES=$((BOXES + 1))
            # One that a key for the board has closed already needs none.
            [[ $(closed_count) -ge $BOXES ]] && continue
            [[ $closed == yes ]] && settle
            key enter Return "$BOXES"
            closed=yes
        done
        if board_active; then
            [[ $closed == yes ]] || return 0
            ORCA_MARK=$KEY_LINE
            if orca_heard "$FIRST_WORD" 0; then
                ORCA_MARK=$KEY_LINE
                listen "$FIRST_WORD"
            else
                now_us
                NEEDED_END=$NOW
            fi
            settle
            return 0
        fi
        [[ $SECONDS -lt $until ]] || fail "the board did not become active again"
        sleep 0.1
    done
}

# Presses key $1, which puts the ring on cell $2: the player needs its place.
RING=1
move() {
    local r=$((($2 - 1) / 7 + 1)) c=$((($2 - 1) % 7 + 1))
    key move "$1" "$2"
    listen "^(rij $r, kolom $c|$r,? $c)([ ,.].*)?$"
    # Orca says the place and the state apart ("rij 1, kolom 2 push button",
    # "dicht"), or in one utterance.
    [[ $SAID == rij* ]] && PLACE_APART=yes
    RING=$2
    settle
}

# The arrows from cell $1 to cell $2, vertical ones first unless that way
# passes the place without a cell (bottom right), one key a line.
arrows() {
    local r=$((($1 - 1) / 7)) c=$((($1 - 1) % 7)) tr=$((($2 - 1) / 7)) tc=$((($2 - 1) % 7))
    local vertical=() horizontal=()
    while ((r < tr)); do vertical+=(Down) && r=$((r + 1)); done
    while ((r > tr)); do vertical+=(Up) && r=$((r - 1)); done
    while ((c < tc)); do horizontal+=(Right) && c=$((c + 1)); done
    while ((c > tc)); do horizontal+=(Left) && c=$((c - 1)); done
    if ((tr * 7 + ($1 - 1) % 7 + 1 > 34)); then
        printf '%s\n' "${horizontal[@]}" "${vertical[@]}"
    else
        printf '%s\n' "${vertical[@]}" "${horizontal[@]}"
    fi
}
distance() {
    local a=$(($1 - 1)) b=$(($2 - 1))
    local dr=$((a / 7 - b / 7)) dc=$((a % 7 - b % 7))
    echo $((${dr#-} + ${dc#-}))
}
# Jumps to cell $1: the row's digit, which says nothing (but its echo, which
# the player who waits hears out), then the column's.
jump() {
    key digit $((($1 - 1) / 7 + 1)) "$1"
    if [[ $PLAYER == wait && $SETTINGS == default ]]; then orca_heard '^[0-9] $' 2 || true; fi
    settle
    move $((($1 - 1) % 7 + 1)) "$1"
}
# Moves the ring to cell $1 by the fewest keys: arrows, or Home (cell 1) or
# End (cell 34) first; or by a jump, unless a neighbour's arrow does.
ring_to() {
    local to=$1 direct home end step cell=$RING
    [[ $to -ne $RING ]] || return 0
    direct=$(distance "$RING" "$to")
    if [[ $MOVES == jumps && $direct -gt 1 ]]; then
        jump "$to"
        return
    fi
    home=$((1 + $(distance 1 "$to")))
    end=$((1 + $(distance 34 "$to")))
    if ((home < direct && home <= end)); then
        move Home 1
    elif ((end < direct)); then
        move End 34
    fi
    cell=$RING
    for step in $(arrows "$RING" "$to"); do
        case $step in
        Down) cell=$((cell + 7)) ;;
        Up) cell=$((cell - 7)) ;;
        Right) cell=$((cell + 1)) ;;
        Left) cell=$((cell - 1)) ;;
        esac
        move "$step" "$cell"
    done
}

# Opens cell $1 (the ring there first), the first of a turn: the player needs
# its picture. SAID is what Orca said of it.
OPENED='^([^ ,.:]+)'"$WARNING"
open_first() {
    ring_to "$1"
    key open space "$1"
    listen "$OPENED"
    while [[ $SAID == dicht ]]; do
        if [[ $PLACE_APART == yes ]]; then
            # A cell's reading that came late is not the message.
            MESSAGE_LINE=0
            listen "$OPENED"
        else
            # The press that should have ended the turn went unheard, or
            # unseen: this one ended it. The player opens the cell again.
            settle
            key open space "$1"
            listen "$OPENED"
        fi
    done
    settle
}
# The second of a turn: the player needs the name of the picture that is no
# pair; or for a pair, "gevonden" or the praise, whichever comes first, and
# the praise box (Enter closes it). SAID is the message.
FOUND='^(gevonden)(: .*)?'"$WARNING"
open_second() {
    ring_to "$1"
    key second space "$1"
    listen "$FOUND"'|^([^ ,]+), (geen paar met |[^ ,]+, beurt om)|^(goedzo)'
    [[ $SAID == goedzo* || $SAID == gevonden* ]] || return 0
    found=$((found + 1))
    expect_box $((BOXES + 1)) "duovak" "$PRAISE" 20 >/dev/null
    # The win is the first word of the last pair: no box after it counts.
    WON_AT=$NEEDED_END
    if [[ $SAID == goedzo* ]]; then
        # The game's own message, for its delay; the player needs none of it.
        local needed=$NEEDED_END
        ORCA_MARK=$KEY_LINE MESSAGE_LINE=0
        listen "$FOUND"
        NEEDED_END=$needed
    elif [[ $found -lt 17 ]]; then
        listen_since_key "^(goedzo)"
        SAID=gevonden
    fi
}

now_us
GAME_AT=$NOW DEADLINE_AT=$((NOW + DEADLINE * 1000000))
key start m
listen "^(Spel begonnen)"
settle

declare -A heard_at # picture -> cell heard and not yet found
declare -A heard    # cell -> 1 once its picture is known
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
        open_first "$first"
    else
        first=$(next_unheard)
        [[ $first -ne 0 ]] || fail "every card heard, $found pairs found"
        open_first "$first"
        picture=$SAID
        heard[$first]=1
        if [[ -n "${heard_at[$picture]:-}" ]]; then
            second=${heard_at[$picture]}
        else
            heard_at[$picture]=$first
            second=$(next_unheard)
        fi
    fi
    open_second "$second"
    said=$SAID
    heard[$second]=1
    if [[ $said != gevonden* ]]; then
        # The second card's picture, heard before: its pair is known.
        other=${said%%, *}
        if [[ -n "${heard_at[$other]:-}" ]]; then
            known_pairs+=("${heard_at[$other]}:$second")
        else
            heard_at[$other]=$second
        fi
    fi
    [[ $found -lt 17 ]] || break
    settle
    close_boxes
    key end space
    # A press that ends the turn after a pair changes no cell: when it says
    # nothing, the player goes on (and the next opening shows whether the
    # turn was over).
    listen '^(dicht)'"$WARNING" 3 || true
    settle
    close_boxes
done
settle
now_us
played=$(((NOW - GAME_AT) / 1000000))
# The win box comes on the clock's first tick after the praise box, unless
# the time was up. These keys come after the win: they do not count.
close_boxes
won="no: the time ran out"
if ! grep -qF "text=[$TIME_UP]" "$E2E_LOG"; then
    won="no win box came"
    for _ in $(seq 30); do
        seconds=$(grep -o "Je hebt er [0-9]* seconden over gedaan" "$E2E_LOG" | grep -o '[0-9]*' || true)
        [[ -n $seconds ]] && { won="won in $seconds s"; break; }
        sleep 0.1
    done
fi

/usr/bin/python3 "$root/bench/orca_game_figures.py" --keys "$KEYS_FILE" --log "$ORCA_LOG" \
    --voice "$VOICE" --wpm "$WPM" --reaction-us "$REACTION_US" \
    --title "Orca $(orca --version | awk '{ print $NF }') ($SETTINGS settings, speech rate $sd_rate: $WPM words a minute), player: $PLAYER, reaction $REACTION s, moves: $MOVES" \
    --boxes "$E2E_LOG" --won-at "$WON_AT" --played "$played" --won "$won" || fail "the figures could not be made"
close_boxes
wmctrl -i -c "$WIN"
wait_exit 10

#!/usr/bin/env bash
# The chosen start by keys alone, heard through the real screen reader: the
# seventeen picture dialogs answered by typing a name, then the game's start
# is spoken and brailled once the board is back. Then each message of a turn
# (a picture, a miss, its end, the seconds on T) reaches braille with the
# words it is spoken with, and a praise box under the time-out box is not
# read again when it comes back. It waits for the game's 120 seconds.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"
source "$(dirname "$0")/atspi.sh"
source "$(dirname "$0")/orca.sh"
orca_or_skip

# The sample pictures under short names in small letters, quick to type
# (the reader echoes every key, a capital's Shift too): pair p is the p-th
# letter, a.<ext> to q.<ext>.
PICTURES="$E2E_WORK/pictures"
mkdir -p "$PICTURES"
mapfile -t LISTED < <(tr -d '\r' <"$DUOVAK_SOURCE_DIR/examples/plaatjes.txt")
NAMES=()
LETTERS=abcdefghijklmnopq
for p in $(seq 17); do
    file=${LISTED[p - 1]}
    [[ -f "$SAMPLES/$file" ]] || fail "the sample list names no picture $p"
    ext=${file##*.}
    NAMES+=("${LETTERS:p-1:1}.${ext,,}")
    ln -s "$SAMPLES/$file" "$PICTURES/${NAMES[p - 1]}"
done

start_board_by_ear default "$PICTURES"
xdotool key --clearmodifiers z
expect_box 2 "Confirm" "Kies zometeen 17 plaatjes uit waarmee je het spel wil spelen. Let op dat je niet dezelfde plaatjes uitkiest! Weet je zeker dat je wil doorgaan?" >/dev/null
orca_said "Kies zometeen 17 plaatjes" >/dev/null
orca_said "^Yes push button\.?$" 60 >/dev/null
answer_box_with_space 2
# Each dialog is answered once the reader has said which one it is: it has
# the keyboard then.
for p in $(seq 17); do
    orca_said "plaatje $p van 17" 30 >/dev/null
    xdotool type --delay 80 "${NAMES[p - 1]}"
    orca_mark
    if [[ $p -eq 17 ]]; then
        started=$ORCA_MARK
    fi
    xdotool key --clearmodifiers Return
done
orca_said "^Spel begonnen, 120 seconden\.?$" 30 >/dev/null
orca_brailled "Spel begonnen, 120 seconden" "$started"
wait_active "$WIN"

# Presses key $1 and waits for Orca to say message $2 (an extended regular
# expression matched against one whole utterance) and to braille it.
message_says() {
    orca_mark
    local from=$ORCA_MARK
    xdotool key --clearmodifiers "$1"
    orca_said "^$2\.?$" >/dev/null
    orca_brailled "$2" "$from"
}

# The first Space only shows the ring, on cell 1; its place and state are
# the cell's own, read with the focus.
orca_mark
xdotool key --clearmodifiers space
orca_said "dicht" >/dev/null
message_says space "a"
xdotool key --clearmodifiers Right
message_says space "b, a, beurt om"
message_says Return "dicht"
message_says t "nog 1[01][0-9] seconden"

# A pair's praise box left open until the time is up: the time-out box
# opens over it, and once that has closed the praise box has the keyboard
# again, without being read again.
xdotool key --clearmodifiers Home
message_says space "a"
for _ in 1 2 3; do xdotool key --clearmodifiers Right; done
xdotool key --clearmodifiers space
expect_box 3 "duovak" "$PRAISE" 10 >/dev/null
orca_said "^$PRAISE\.?$" >/dev/null
expect_box 4 "duovak" "$TIME_UP" 130 >/dev/null
orca_said "^$TIME_UP\.?$" 10 >/dev/null
orca_mark
back=$ORCA_MARK
# The praise box is open still: the time-out is the third box to close.
close_box_with Return 3
orca_said "^OK push button\.?$" >/dev/null
orca_speech "$back" >"$E2E_WORK/back.txt"
! grep -q "$PRAISE" "$E2E_WORK/back.txt" ||
    fail "the praise box was read again: $(tr '\n' '|' <"$E2E_WORK/back.txt")"
close_box_with Return 4
wmctrl -i -c "$WIN"
wait_exit 10
echo "the chosen start heard, every message brailled, no box read twice through Orca: passed"

#!/usr/bin/env bash
# The cells heard and brailled through the real screen reader, Orca with its
# default settings: after an arrow or a jump by the row's and the column's
# digit Orca says the cell in one utterance of at most four words, its place
# and what it shows, with no role, and brailles the same words; a miss says
# its two pictures and that the turn is over; once the praise box has closed
# Orca says at most four words before the next key, and no "gevonden".
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"
source "$(dirname "$0")/atspi.sh"
source "$(dirname "$0")/orca.sh"
orca_or_skip

# The listed start by its access keys.
start_listed_game_by_ear

# What Orca said from log line $1 up to the mark, one utterance a line,
# without the echo of the keys pressed ("3 ", "space ": one word and a
# blank), which a player turns off.
said_since() {
    orca_utterances "$1" | while IFS= read -r line; do
        [[ $((${line%%:*} + $1 - 1)) -lt $ORCA_MARK ]] || break
        echo "${line#*:}"
    done | grep -Ev '^[^ ]+ $' || true
}

# A warning of the time left may come at any moment, as its own utterance.
WARNING='^nog (60|30|10) seconden\.?$'

# Presses the keys $2…, then T. Between them and the answer to T, Orca must
# have said $1 (an extended regular expression matching one whole
# utterance) and nothing else; T's answer comes after everything the keys
# made the program tell, so nothing is missed however slow the machine.
keys_say_only() {
    local want=$1 from
    shift
    orca_mark
    from=$ORCA_MARK
    for key in "$@"; do xdotool key --clearmodifiers "$key"; done
    orca_said "^$want\.?$" >/dev/null
    xdotool key --clearmodifiers t
    orca_said "^nog [0-9]+ seconden?\.?$" >/dev/null
    SAID=$(said_since "$from" | grep -Ev "$WARNING|^nog [0-9]+ seconden?\.?$" || true)
    [[ $SAID =~ ^$want\.?$ ]] ||
        fail "after $*: Orca said '$(tr '\n' '|' <<<"$SAID")', not '$want' alone"
}

# A cell after a move: one utterance, its words on the braille line too.
cell_after() {
    local want=$1 from
    shift
    orca_mark
    from=$ORCA_MARK
    keys_say_only "$want" "$@"
    [[ $(wc -w <<<"$SAID") -le 4 ]] || fail "'$SAID' has more than four words"
    orca_brailled "(duovak frame )?$want" "$from"
}

# The ring is hidden: the first Space only shows it, on cell 1.
cell_after "1 1 dicht" space
# The row's digit, then the column's; the arrows, Home and End.
cell_after "3 5 dicht" 3 5
cell_after "3 6 dicht" Right
cell_after "2 6 dicht" Up
cell_after "5 6 dicht" End
cell_after "1 1 dicht" Home
# A lone digit moves nothing and says nothing; its column may follow later.
orca_mark
from=$ORCA_MARK
xdotool key --clearmodifiers 4 t
orca_said "^nog [0-9]+ seconden?\.?$" >/dev/null
SAID=$(said_since "$from" | grep -Ev "$WARNING|^nog [0-9]+ seconden?\.?$" || true)
[[ -z $SAID ]] || fail "a lone digit made Orca say '$SAID'"
cell_after "4 2 dicht" 2
# No cell in the last row's seventh column: its last one.
cell_after "5 6 dicht" 5 7

# A miss: both pictures and the turn, nothing more; the press that ends it.
cell_after "1 1 dicht" 1 1
keys_say_only "ZON" space
cell_after "1 2 dicht" Right
keys_say_only "huis, ZON, beurt om" space
cell_after "1 1 ZON" Left
keys_say_only "dicht" Return
# A cell read again after it changed says what it shows now.
cell_after "1 2 dicht" Right

# A pair: cells 1 and 4. The praise box is read; once it has closed, Orca
# says at most four words before the next key, none of them "gevonden".
cell_after "1 1 dicht" 1 1
keys_say_only "ZON" space
cell_after "1 4 dicht" 1 4
orca_mark
mark=$ORCA_MARK
xdotool key --clearmodifiers space
expect_box 2 "duovak" "$PRAISE" 10 >/dev/null
# The box is read, its button, and the pair: the player waits for all of it.
read_to=$mark
for words in "$PRAISE" "OK push button" "gevonden: ZON"; do
    ORCA_MARK=$mark
    orca_said "^$words\.?$" >/dev/null
    [[ $ORCA_MARK -le $read_to ]] || read_to=$ORCA_MARK
done
ORCA_MARK=$read_to
from=$ORCA_MARK
close_box_with Return 2
wait_active "$WIN"
# T is the next key: what the window says on its return comes before its
# answer.
xdotool key --clearmodifiers t
orca_said "^nog [0-9]+ seconden?\.?$" >/dev/null
after_box=$(said_since "$from" | grep -Ev "$WARNING|^nog [0-9]+ seconden?\.?$" || true)
[[ $(wc -w <<<"$after_box") -le 4 ]] ||
    fail "after the praise box Orca said '$(tr '\n' '|' <<<"$after_box")': more than four words"
! grep -q gevonden <<<"$after_box" || fail "after the praise box Orca said 'gevonden' again: $after_box"
cell_after "1 1 gevonden" 1 1
keys_say_only "dicht" space

wmctrl -i -c "$WIN"
wait_exit 10
echo "the cells heard and brailled through Orca: passed"

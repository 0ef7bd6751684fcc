#!/usr/bin/env bash
# A short game played by keys alone and heard through the real screen reader:
# Orca with its default settings, on the test's own buses, its speech sent
# nowhere. Each result must be spoken: the start, the ring's cells, an
# opened picture, a miss and the end of its turn, the seconds on T, a found
# pair with its praise, the warnings at 60, 30 and 10 seconds and the
# time-out. It waits for the whole game's 120 seconds.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"
source "$(dirname "$0")/atspi.sh"
source "$(dirname "$0")/orca.sh"
orca_or_skip

# The listed start by its access keys.
start_listed_game_by_ear

# A warning of the time left that falls on a key is said in its message.
WARNING='(\. nog (60|30|10) seconden)?\.?$'
# Presses key $1 and waits for Orca to say $2 (an extended regular
# expression matched against one whole utterance), then $3, and so on, in
# that order.
key_says() {
    orca_mark
    xdotool key --clearmodifiers "$1"
    shift
    while [[ $# -gt 0 ]]; do
        orca_said "^$1$WARNING" >/dev/null
        shift
    done
}

# The ring is hidden: the first Space only shows it, on cell 1.
key_says space "1 1 dicht"
[[ $(cell_line 1 | cut -d'|' -f3) == "1 1 dicht" ]] || fail "the first Space opened cell 1"
key_says space "ZON"
# A miss: the second picture, both names and the turn; the next press closes.
key_says Right "1 2 dicht"
key_says space "huis, ZON, beurt om"
key_says Return "dicht"
key_says t "nog 1[01][0-9] seconden"

# A pair: cells 1 and 4. The praise box is read, and the pair with it.
key_says Home "1 1 dicht"
key_says space "ZON"
key_says Right "1 2 dicht"
key_says Right "1 3 dicht"
key_says Right "1 4 dicht"
orca_mark
mark=$ORCA_MARK
xdotool key --clearmodifiers space
expect_box 2 "duovak" "$PRAISE" 10 >/dev/null
orca_said "^$PRAISE\.?$" >/dev/null
ORCA_MARK=$mark
orca_said "^gevonden: ZON$WARNING" >/dev/null
# Back on the board, the next press ends the turn.
close_box_with Return 2
wait_active "$WIN"
key_says space "dicht"

# Without a key: the warnings, then the time-out box.
for seconds in 60 30 10; do
    orca_said "(^|\. )nog $seconds seconden\.?$" 90 >/dev/null
done
expect_box 3 "duovak" "$TIME_UP" 30 >/dev/null
orca_said "^$TIME_UP\.?$" 10 >/dev/null
close_box_with Return 3
sleep 2
wmctrl -i -c "$WIN"
wait_exit 10
echo "a game heard through Orca: passed"

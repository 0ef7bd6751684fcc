#!/usr/bin/env bash
# The game played by keyboard alone and read as a screen reader reads it
# (AT-SPI): the named window, the 34 named cells and the clock; the listed
# start from the menu's access keys; a missed turn and a found pair with the
# arrows, Space and Enter; the cells' states and the events on the way.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"
source "$(dirname "$0")/atspi.sh"

# No autorepeat: close_box_with holds a key until its box has closed.
start_xvfb 1280x1024x24 -r
start_openbox
start_atspi
start_duovak "$SAMPLES"
expect_box 1 "duovak" "$GREETING" >/dev/null
close_box_with Return 1
WIN=$(board_window)
sleep 0.5

# Before a game: every cell named by its place and as closed, the clock
# empty.
dump=$(board_dump)
grep -q '^window|duovak|' <<<"$dump" || fail "the window is not named duovak: $(head -1 <<<"$dump")"
grep -qx 'board|Speelveld||35' <<<"$dump" || fail "the board: $(grep '^board' <<<"$dump")"
[[ $(grep -c '^cell|' <<<"$dump") -eq 34 ]] || fail "not 34 cells: $dump"
for k in 1 7 8 29 34; do
    row=$(((k - 1) / 7 + 1))
    column=$(((k - 1) % 7 + 1))
    grep -q "^cell|$k|$row $column dicht|" <<<"$dump" ||
        fail "cell $k reads '$(grep "^cell|$k|" <<<"$dump")'"
done
[[ $(grep -c '^cell|[0-9]*|[1-5] [1-7] dicht|' <<<"$dump") -eq 34 ]] || fail "a cell is not closed: $dump"
grep -qx 'clock|Resterende tijd||' <<<"$dump" || fail "the clock: $(grep '^clock' <<<"$dump")"

events="$E2E_WORK/events.txt"
watch_events "$events"

# The listed start by its access keys; the clock starts and is told. The
# accessibility bridge passes each key on only once the registry has seen
# it, so the submenu's key waits until the menu is on the screen. The
# access keys are the active window's, so they wait until it is. Alt+S is
# pressed as a quick chord with a registry that answers late: the Alt press
# the bridge gives back after the menu has opened must not close it.
xdotool windowfocus --sync "$WIN"
wait_active "$WIN"
open_menu_with access_key_with_late_registry s
xdotool key --clearmodifiers m
expect_dump clock '^clock\|Resterende tijd\|1[01][0-9]\|Het spel is begonnen'

# A miss: cell 1 (the ring starts there; the first Space only shows it),
# then cell 2; Enter ends the turn.
expect_cell 1 "1 1 dicht" focused
press_key space
expect_cell 1 "1 1 dicht" focused
press_key space
expect_cell 1 "1 1 ZON" pressed
press_key Right
expect_cell 2 "1 2 dicht" focused
press_key space
expect_cell 2 "1 2 huis" 'focused,pressed'
[[ $(box_count) -eq 1 ]] || fail "a miss showed a box: $(wait_box 2)"
press_key Return
expect_cell 1 "1 1 dicht"
expect_cell 2 "1 2 dicht"

# A pair: cells 1 and 4, reached with Home and the arrows.
press_key Home
press_key space
expect_cell 1 "1 1 ZON"
for _ in 1 2 3; do press_key Right; done
press_key space
expect_box 2 "duovak" "$PRAISE" 10 >/dev/null
close_box_with Return 2
expect_cell 1 "1 1 gevonden"
expect_cell 4 "1 4 gevonden" 'focused,checked'
press_key space
# A found cell takes a press without effect.
press_key Home
press_key space
sleep 0.5
expect_cell 1 "1 1 gevonden"
[[ $(box_count) -eq 2 ]] || fail "a press on a found cell showed a box: $(wait_box 3)"

# What a listening reader was told on the way.
for want in 'object:property-change:accessible-description|Resterende tijd|Het spel is begonnen' \
    'object:property-change:accessible-name|1 1 ZON|' \
    'object:property-change:accessible-name|1 4 gevonden|' \
    'object:state-changed:focused|1 2 dicht|' \
    'object:state-changed:checked|1 4 gevonden|'; do
    grep -qF "$want" "$events" || fail "no event '$want'; seen: $(sort -u "$events" | head -40)"
done

# The menu keys still work with the board in focus: Exit, answered No.
wait_active "$WIN"
access_key e
expect_box 3 "Confirm" "Weet je zeker dat je wilt stoppen?"
close_box_with Escape 3
grep -q "^DUOVAK-BOX closed caption=\[Confirm\] button=\[&No\]" "$E2E_LOG" ||
    fail "the exit question was not answered No"
# Closed by the window manager, with no key on its way: Qt's accessibility
# bridge holds each key until the registry has seen it, and a key still held
# when the program ends is never freed.
sleep 2
wmctrl -i -c "$WIN"
wait_exit 10
echo "keyboard and screen reader end-to-end: passed"

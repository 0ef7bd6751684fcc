#!/usr/bin/env bash
# Takes packaging/screenshots/board.png, the screenshot of the AppStream
# metadata: the program of build/ under Xvfb, a game with the sample set in
# which one pair has been found and two more cards are open.
#   packaging/screenshots/take-board.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
export DUOVAK_BIN=$build/bin/duovak
source "$root/tests/e2e/lib.sh"

start_xvfb 1280x800x24
start_duovak "$root/examples/pictures"
expect_box 1 "duovak" "Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!"
press_key Return
board=$(board_window)
sleep 0.5
xdotool windowfocus --sync "$board"
# Start > Met door de pc gekozen plaatjes spelen
xdotool key --clearmodifiers alt+s
press_key m
sleep 1
[[ $(box_count) == 1 ]] || fail "the listed start did not start: $(wait_box 2)"

shot=$E2E_WORK/screen.png
screenshot "$shot"
read -r bx by < <(board_origin "$shot" "$board")
click_cell() {
    local k=$1
    xdotool mousemove $((bx + 96 + 104 * ((k - 1) % 7) + 48)) $((by + 88 + 104 * ((k - 1) / 7) + 48)) \
        click 1
    sleep 0.3
}
# Cells 1 and 4 are a pair: praise, markers, then the overlay takes a click.
click_cell 1
click_cell 4
expect_box 2 "duovak" "goedzo je hebt er een!"
press_key Return
sleep 0.3
click_cell 10
# Cells 9 and 13 are no pair: both stay open.
click_cell 9
click_cell 13
sleep 3
import -window "$board" "$here/board.png"
identify "$here/board.png"

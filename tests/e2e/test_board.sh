#!/usr/bin/env bash
# The real program under Xvfb: the greeting first, then the board window at
# its place with its colours; Exit with Yes ends it.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024x24
start_duovak

expect_box 1 "duovak" "Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!"
# The board window is not on the screen while the greeting is open.
if program_windows | while read -r id; do
    is_board_window "$id" && echo found; done | grep -q found; then
    fail "the board window showed before the greeting was closed"
fi
press_key Return

win=$(board_window)
sleep 1
read -r wx wy ww wh < <(window_geometry "$win")
[[ "$wx $wy" == "204 92" ]] || fail "the window is at ($wx, $wy), not (204, 92)"
[[ "$ww $wh" == "947 697" ]] || fail "the window is ${ww}x$wh, not 947x697 (no frame under Xvfb)"

shot="$E2E_WORK/board.png"
screenshot "$shot"
read -r bx by < <(board_origin "$shot" "$win")

check() { # board x, board y, expected colour, what
    local got
    got=$(pixel "$shot" $((bx + $1)) $((by + $2)))
    [[ "$got" == "$3" ]] || fail "$4 at board ($1, $2): expected $3, got $got"
}
for cell in 1 7 29 34; do
    x=$((96 + 104 * ((cell - 1) % 7)))
    y=$((88 + 104 * ((cell - 1) / 7)))
    check "$x" "$y" "#C0DCC0" "cover $cell border, top-left"
    check $((x + 96)) $((y + 96)) "#C0DCC0" "cover $cell border, bottom-right"
    check $((x + 5)) $((y + 48)) "#C0DCC0" "cover $cell border, inner edge"
    check $((x + 6)) $((y + 48)) "#FFFFFF" "cover $cell fill"
    check $((x + 48)) $((y + 48)) "#FFFFFF" "cover $cell centre"
done
check 720 504 "#FFFF00" "Resterende label"
check 816 596 "#FFFF00" "time label"
check 392 72 "#000000" "title label background"
check 940 300 "#808000" "window colour beyond the board"
# The title is yellow text on the black label.
yellow=$(convert "$shot" -crop "137x49+$((bx + 392))+$((by + 24))" +repage -depth 8 txt:- |
    grep -c "#FFFF00" || true)
[[ $yellow -gt 50 ]] || fail "the title shows no yellow text ($yellow pixels)"
# The background shows between the cells, not the window colour.
gap=$(pixel "$shot" $((bx + 10)) $((by + 300)))
[[ "$gap" != "#808000" ]] || fail "the board area shows the window colour instead of the background"

# Exit from the menu bar by its access key, then Yes.
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+e
expect_box 2 "Confirm" "Weet je zeker dat je wilt stoppen?"
press_key Return
wait_exit 10
grep -q "^DUOVAK-BOX closed caption=\[Confirm\] button=\[&Yes\]" "$E2E_LOG" ||
    fail "the exit question was not answered Yes"
echo "board end-to-end: passed"

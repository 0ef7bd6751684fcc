#!/usr/bin/env bash
# A whole game with the sample set: the listed start from the menu, the 17
# pairs pressed in order, each praise box closed with Enter, then the win.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"

start_listed_game

box=1
for pair in "${PAIRS[@]}"; do
    box=$((box + 1))
    find_pair "$pair" "$box"
done

# The win is seen at the next tick.
box=$((box + 1))
line=$(wait_box "$box" 5)
prefix="DUOVAK-BOX open caption=[duovak] text=[Gefeliciteerd, je hebt gewonnen!Je hebt er "
[[ "$line" == "$prefix"*" seconden over gedaan.]" ]] || fail "box $box: expected the win, got '$line'"
seconds=${line#"$prefix"}
seconds=${seconds%% *}
[[ "$seconds" =~ ^[0-9]+$ && $seconds -ge 1 && $seconds -le 119 ]] ||
    fail "the win reports $seconds seconds"
[[ $(grep -c "^DUOVAK-BOX open .*$TIME_UP" "$E2E_LOG" || true) -eq 0 ]] || fail "the time ran out"
press_key Return
wait_closed "$box"

# The clock has stopped: no further box, and the time label keeps its count.
shot1="$E2E_WORK/after-win-1.png"
shot2="$E2E_WORK/after-win-2.png"
screenshot "$shot1"
sleep 2.5
screenshot "$shot2"
[[ $(box_count) -eq $box ]] || fail "a box came after the win: $(wait_box $((box + 1)))"
w1=$(label_text_width "$shot1")
[[ $w1 -gt 0 ]] || fail "the time label is empty after the win"
crop() { convert "$1" -crop "97x45+$((BX + 720))+$((BY + 552))" +repage -depth 8 rgb:- | md5sum; }
[[ "$(crop "$shot1")" == "$(crop "$shot2")" ]] || fail "the time label changed after the win"
echo "listed game end-to-end: won in $seconds seconds, passed"

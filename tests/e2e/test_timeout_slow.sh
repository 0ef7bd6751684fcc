#!/usr/bin/env bash
# A listed game left alone: after 120 ticks "Helaas, de tijd is om" once,
# the time label at 0, and no win even when all pairs are found afterwards.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"

start_listed_game

# One pair found early, so the board is not all covers.
find_pair "${PAIRS[0]}" 2

expect_box 3 "duovak" "$TIME_UP" 140 >/dev/null
shot="$E2E_WORK/timeout.png"
screenshot "$shot"
press_key Return
wait_closed 3

# The label shows one narrow digit: "0" (a count such as 119 is three).
zero=$(label_text_width "$shot")
[[ $zero -gt 0 ]] || fail "the time label is empty at the time-out"

# Finding all other pairs after the time-out brings praise, never a win.
box=3
for pair in "${PAIRS[@]:1}"; do
    box=$((box + 1))
    find_pair "$pair" "$box"
done
sleep 2.5
[[ $(box_count) -eq $box ]] || fail "a box came after the game was completed: $(wait_box $((box + 1)))"
grep -q "gewonnen" "$E2E_LOG" && fail "a game completed after the time-out was reported won"

# A new game: the label keeps 0 until the first tick, which shows 119.
listed_start "$WIN"
sleep 2.2
screenshot "$E2E_WORK/restart.png"
count=$(label_text_width "$E2E_WORK/restart.png")
[[ $count -gt $((zero * 2)) ]] ||
    fail "the label after the restart's first ticks ($count px) is not wider than 0 ($zero px)"
[[ $(box_count) -eq $box ]] || fail "the restart showed a box: $(wait_box $((box + 1)))"
echo "time-out end-to-end: passed"

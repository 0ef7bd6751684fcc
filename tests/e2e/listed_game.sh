# Helpers for the listed-game tests: the program in the sample set's picture
# folder, the listed start from the menu, and presses on cells.
: "${DUOVAK_SOURCE_DIR:?DUOVAK_SOURCE_DIR must name the source tree}"
SAMPLES="$DUOVAK_SOURCE_DIR/examples/pictures"
[[ -f "$DUOVAK_SOURCE_DIR/examples/plaatjes.txt" && -d "$SAMPLES" ]] ||
    fail "the shipped sample set (examples/plaatjes.txt, examples/pictures/) is missing"

# The pairs in order: first and second cell.
PAIRS=(1:4 2:7 3:8 5:6 9:32 10:24 11:18 12:27 13:30 14:16 15:22 17:34 19:26 20:29 21:33 23:31 25:28)
GREETING="Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!"
PRAISE="goedzo je hebt er een!"
TIME_UP="Helaas, de tijd is om"

closed_count() { grep -c "^DUOVAK-BOX closed " "$E2E_LOG" 2>/dev/null || true; }

# Waits until $1 boxes have closed.
wait_closed() {
    for _ in $(seq 100); do
        [[ $(closed_count) -ge $1 ]] && return 0
        sleep 0.1
    done
    fail "box $1 did not close"
}

# Starts the program in the sample folder and answers the greeting; sets
# WIN to the board window and BX, BY to the board's origin on the screen.
# (Not in a command substitution: the programs it starts must stay known.)
start_board() {
    start_xvfb 1280x1024x24
    start_duovak "$SAMPLES"
    expect_box 1 "duovak" "$GREETING" >/dev/null
    press_key Return
    wait_closed 1
    WIN=$(board_window)
    sleep 0.5
    local shot="$E2E_WORK/origin.png"
    screenshot "$shot"
    read -r BX BY < <(board_origin "$shot" "$WIN")
}

# "Start", then "Met door de pc gekozen plaatjes spelen", by access keys.
listed_start() {
    xdotool windowfocus --sync "$1"
    xdotool key --clearmodifiers alt+s
    sleep 0.3
    xdotool key --clearmodifiers m
    sleep 0.5
}

# Starts the board and runs the listed start from the menu; the sample set
# goes in without a box.
start_listed_game() {
    start_board
    listed_start "$WIN"
    sleep 1
    [[ $(box_count) -eq 1 ]] || fail "the listed start showed a box: $(wait_box 2)"
}

# Presses the left button at board point ($1, $2).
click_board() {
    xdotool mousemove --sync $((BX + $1)) $((BY + $2)) click 1
    sleep 0.15
}

click_cell() {
    local k=$1
    click_board $((96 + 104 * ((k - 1) % 7) + 48)) $((88 + 104 * ((k - 1) / 7) + 48))
}

# Finds pair $1 ("first:second") as box $2: presses both cells, closes the
# praise with Enter, then presses the board. All covers are back then, an
# even number: the turn overlay takes that press, which clears the turn.
find_pair() {
    click_cell "${1%:*}"
    click_cell "${1#*:}"
    expect_box "$2" "duovak" "$PRAISE" 10 >/dev/null
    press_key Return
    wait_closed "$2"
    sleep 0.2
    click_board 48 48
}

# Width of the dark text in the time label (board 720,552 97x45) in a
# screenshot: 0 when the label is empty.
label_text_width() {
    convert "$1" -crop "97x45+$((BX + 720))+$((BY + 552))" +repage -depth 8 txt:- |
        awk -F'[,: ]+' 'NR > 1 && $0 !~ /#FFFF00/ { if (min == "" || $1 < min) min = $1;
            if ($1 > max) max = $1; n++ } END { print (n ? max - min + 1 : 0) }'
}

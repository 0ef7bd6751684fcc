#!/usr/bin/env bash
# The board window under a window manager (openbox): its outer frame, title
# and menu bars included, starts at 947 x 697 at (204, 92); maximising,
# restoring, dragging, moving and resizing then work from the first time
# and nothing puts the stored size back. At twice the density the window
# lies inside a screen that is too small for it.
source "$(dirname "$0")/lib.sh"

screen_w=1280 screen_h=1024
start_xvfb ${screen_w}x${screen_h}x24
start_openbox
start_duovak

expect_box 1 "duovak" "Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!"
press_key Return
win=$(board_window)
stored="204 92 947 697"
wait_outer "$win" "$stored" 10 "the outer frame at start"
read -r _ _ ww wh < <(window_geometry "$win")
echo "at start: outer frame $(outer_geometry "$win"), client area ${ww}x$wh"
((ww < 947 && wh < 697)) || fail "the window manager drew no frame (client area ${ww}x$wh)"

maximised() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
# A double click on the title bar, which openbox takes as maximise/restore.
title_double_click() {
    local x y w h
    read -r x y w h < <(outer_geometry "$win")
    xdotool mousemove $((x + w / 2)) $((y + 8)) click --repeat 2 --delay 60 1
}

# The first maximise, by the title bar, fills the screen; restoring gives
# back the frame as it was.
title_double_click
wait_outer "$win" "0 0 $screen_w $screen_h" 10 "the first maximise (title-bar double click)"
maximised || fail "the window is not maximised after the first title-bar double click"
title_double_click
wait_outer "$win" "$stored" 10 "restored after the title-bar maximise"

# The same by the window manager's maximise command (the maximise button).
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
wait_outer "$win" "0 0 $screen_w $screen_h" 10 "maximised by the window manager"
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
wait_outer "$win" "$stored" 10 "restored by the window manager"

# The first drag of the title bar moves the window and keeps its size.
read -r x y w h < <(outer_geometry "$win")
xdotool mousemove $((x + w / 2)) $((y + 8)) mousedown 1
for step in 1 2 3 4 5; do
    xdotool mousemove $((x + w / 2 + 30 * step)) $((y + 8 + 20 * step))
    sleep 0.05
done
xdotool mouseup 1
wait_outer "$win" "354 192 947 697" 10 "after dragging the title bar by (150, 100)"

# A move by the window manager keeps the size too; a resize stays as made,
# also over a later move. (Gravity 1: the position is the frame's corner.)
wmctrl -i -r "$win" -e 1,60,40,-1,-1
wait_outer "$win" "60 40 947 697" 10 "after a move to (60, 40)"
read -r _ _ ww wh < <(window_geometry "$win")
wmctrl -i -r "$win" -e 1,-1,-1,600,400
wait_outer "$win" "60 40 $((600 + 947 - ww)) $((400 + 697 - wh))" 10 "after a resize of the client area to 600 x 400"
wmctrl -i -r "$win" -e 1,100,80,-1,-1
wait_outer "$win" "100 80 $((600 + 947 - ww)) $((400 + 697 - wh))" 10 "after moving the resized window"

xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+e
expect_box 2 "Confirm" "Weet je zeker dat je wilt stoppen?"
press_key Return
wait_exit 10

# Twice the density on the same screen: the stored frame (1894 x 1394 screen
# pixels) does not fit, so the window is placed and sized to fit it; the
# scroll bars reach the rest of the board.
: >"$E2E_LOG"
QT_SCALE_FACTOR=2 start_duovak
wait_box 1 >/dev/null
press_key Return
win=$(board_window)
deadline=$((SECONDS + 10))
while :; do
    read -r x y w h < <(outer_geometry "$win")
    # Fitted to the screen, give or take the frame's rounding to whole
    # pixels at twice the density.
    if ((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h &&
        w >= screen_w - 4 && h >= screen_h - 4)); then
        break
    fi
    ((SECONDS < deadline)) || fail "at twice the density the outer frame is $x $y $w $h, not inside the ${screen_w}x$screen_h screen"
    sleep 0.1
done
echo "at twice the density: outer frame $x $y $w $h"

# The board shows the background drawn at twice the resolution, pixel for
# pixel, not the ordinary one enlarged. Board point (0, 0) is found as at
# the ordinary density: the first cover's border at board x = 99, less 88,
# both doubled.
shot=$E2E_WORK/board2x.png
assets=$DUOVAK_BUILD_DIR/share/duovak/assets
convert "$assets/background@2x.jpg" -crop 160x120+8+8 +repage "$E2E_WORK/sharp.png"
convert "$assets/background.jpg" -crop 80x60+4+4 +repage -filter point -resize 200% "$E2E_WORK/blocky.png"
distance() { { compare -metric RMSE "$@" null: 2>&1 || true; } | sed -n 's/^[^(]*(\([0-9.e-]*\)).*/\1/p'; }
# Polled: the background is decoded off the user-interface thread.
deadline=$((SECONDS + 10))
while :; do
    screenshot "$shot"
    read -r cx cy _ _ < <(window_geometry "$win")
    column=$(convert "$shot" -crop "1x400+$((cx + 2 * 99))+$cy" +repage -depth 8 txt:- |
        awk -F'[,: ]+' 'NR>1 && !found && $0 ~ /#C0DCC0/ {print $2; found=1}')
    sharp="" blocky=""
    if [[ -n $column ]]; then
        by=$((cy + column - 2 * 88))
        convert "$shot" -crop "160x120+$((cx + 8))+$((by + 8))" +repage "$E2E_WORK/shown.png"
        sharp=$(distance "$E2E_WORK/sharp.png" "$E2E_WORK/shown.png")
        blocky=$(distance "$E2E_WORK/blocky.png" "$E2E_WORK/shown.png")
        awk -v d="${sharp:-1}" 'BEGIN { exit !(d < 0.02) }' && break
    fi
    ((SECONDS < deadline)) ||
        fail "the board does not show the 2x background (cover row ${column:-none}, distance ${sharp:-none})"
    sleep 0.2
done
echo "background at twice the density: distance $sharp to the 2x picture, $blocky to the enlarged 1x one"
awk -v d="${blocky:-0}" 'BEGIN { exit !(d > 0.03) }' ||
    fail "the 2x background is too close to the enlarged 1x one for this check"

# The clock labels (yellow, 97 x 97 board pixels at the board's bottom
# right) lie beyond the fitted window; the scroll bars reach them. The
# window's place is read again for every try: the window manager may still
# be placing it, and a wheel turn outside it scrolls nothing.
yellow_in_window() {
    screenshot "$shot"
    convert "$shot" -crop "${cw}x$ch+$cx+$cy" +repage -depth 8 txt:- | grep -c '#FFFF00' || true
}
read -r cx cy cw ch < <(window_geometry "$win")
before=$(yellow_in_window)
deadline=$((SECONDS + 10))
while :; do
    read -r cx cy cw ch < <(window_geometry "$win")
    xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2))
    xdotool click --repeat 10 --delay 10 5 click --repeat 10 --delay 10 7
    after=$(yellow_in_window)
    # At twice the density the three labels are well over 30000 pixels.
    ((after > 30000)) && break
    ((SECONDS < deadline)) || fail "scrolling does not bring the clock into view ($before yellow pixels before, $after after, window $cx $cy $cw $ch)"
done
echo "clock labels: $before yellow pixels before scrolling, $after after"
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+e
expect_box 2 "Confirm" "Weet je zeker dat je wilt stoppen?"
press_key Return
wait_exit 10
echo "window manager end-to-end: passed"

#!/usr/bin/env bash
# What the screen allows, under a window manager (openbox) on a 1280 x 1024
# screen: the plain boxes wrap their text at half the screen's width, so the
# greeting stands on one line and the explanation box is 600 to 720 pixels
# wide; the first picture-open dialog with its preview lies inside the
# screen at one and at twice the density.
source "$(dirname "$0")/lib.sh"

screen_w=1280 screen_h=1024
start_xvfb ${screen_w}x${screen_h}x24
start_openbox

GREETING="Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!"

# The program's visible window captioned $1 other than the board; waits for
# it to be framed and its size to settle, and prints its id.
captioned_window() {
    local id deadline=$((SECONDS + 10)) last="" now
    while :; do
        for id in $(program_windows); do
            if xprop -id "$id" WM_NAME 2>/dev/null | grep -Fqx "WM_NAME(STRING) = \"$1\"" &&
                xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
                now="$id $(outer_geometry "$id")"
                [[ $now == "$last" ]] && echo "$id" && return 0
                last=$now
            fi
        done
        ((SECONDS < deadline)) || fail "no settled window captioned '$1'"
        sleep 0.2
    done
}

# The rows of text in window $1 (from a screenshot): bands of rows that hold
# near-black pixels, the button's caption among them. Polled until the box
# has been painted (a window is painted whole, text and button together).
text_bands() {
    local shot="$E2E_WORK/bands.png" x y w h n deadline=$((SECONDS + 10))
    read -r x y w h < <(window_geometry "$1")
    while :; do
        screenshot "$shot"
        n=$(convert "$shot" -crop "${w}x$h+$x+$y" +repage -colorspace Gray -threshold 30% -negate \
            -scale "1x$h!" -depth 8 txt:- |
            awk -F'[,: ()]+' 'NR > 1 { v = $4 + 0; if (v > 0 && !band) { n++; band = 1 } if (v == 0) band = 0 }
                END { print n + 0 }')
        ((n > 0 || SECONDS >= deadline)) && break
        sleep 0.2
    done
    echo "$n"
}

# Whether outer frame "X Y W H" lies inside the screen.
on_screen() {
    local x y w h
    read -r x y w h <<<"$1"
    ((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h))
}

start_duovak
expect_box 1 "duovak" "$GREETING"
box=$(captioned_window duovak)
read -r _ _ bw bh < <(window_geometry "$box")
bands=$(text_bands "$box")
echo "greeting: box ${bw}x$bh, $bands rows of text with the button's"
((bands == 2)) || fail "the greeting is not on one line ($bands rows of text, the button's included)"
press_key Return
win=$(board_window)

xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+p
wait_box 2 >/dev/null
box=$(captioned_window duovak)
read -r _ _ bw bh < <(window_geometry "$box")
bands=$(text_bands "$box")
echo "explanation: box ${bw}x$bh, $bands rows of text with the button's"
((bw >= 600 && bw <= 720)) || fail "the explanation box is ${bw} pixels wide, not 600 to 720"
((bands >= 4)) || fail "the explanation shows $bands rows of text"
press_key Return

# "Start", "Zelf plaatjes kiezen", Yes: the first picture dialog opens.
first_dialog() {
    xdotool windowfocus --sync "$1"
    open_menu_with xdotool key --clearmodifiers alt+s
    xdotool key --clearmodifiers z
    expect_box "$2" "Confirm" \
        "Kies zometeen 17 plaatjes uit waarmee je het spel wil spelen. Let op dat je niet dezelfde plaatjes uitkiest! Weet je zeker dat je wil doorgaan?" >/dev/null
    press_key Return
}

# The dialog's outer frame, once it lies inside the screen (the frame is put
# right once the window manager has framed it).
dialog_inside() {
    local dialog deadline=$((SECONDS + 10)) outer
    dialog=$(captioned_window "$1")
    while :; do
        outer=$(outer_geometry "$dialog")
        on_screen "$outer" && break
        ((SECONDS < deadline)) || fail "$2: the picture dialog's frame $outer is not inside the screen"
        sleep 0.1
    done
    echo "$dialog $outer"
}

first_dialog "$win" 3
read -r dialog x y w h < <(dialog_inside Open "at one density")
echo "picture dialog at one density: outer frame $x $y $w $h"
# Room for the file list and the preview, as asked for on a screen that has it.
((w >= 900)) || fail "at one density the picture dialog is only $w pixels wide"
kill "$DUOVAK_PID"
wait "$DUOVAK_PID" 2>/dev/null || true

# At twice the density the dialog would be 1980 pixels wide; it gets the
# screen. (The offscreen widget test checks its file list and preview pane
# at that density.)
: >"$E2E_LOG"
QT_SCALE_FACTOR=2 start_duovak
wait_box 1 >/dev/null
press_key Return
win=$(board_window)
first_dialog "$win" 2
read -r dialog x y w h < <(dialog_inside Open "at twice the density")
echo "picture dialog at twice the density: outer frame $x $y $w $h"
((w >= screen_w / 2)) || fail "at twice the density the picture dialog is only $w pixels wide"
echo "boxes and dialogs end-to-end: passed"

#!/usr/bin/env bash
# Under a dark desktop style (Adwaita-Dark, whose window text is near white)
# the clock labels are drawn in black on their yellow, and the title keeps
# its yellow: the seconds stay readable.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"

[[ -f /usr/lib/x86_64-linux-gnu/qt6/plugins/styles/adwaita.so ]] ||
    fail "the Adwaita style for Qt 6 is missing (scripts/setup installs adwaita-qt6)"
export QT_STYLE_OVERRIDE=Adwaita-Dark
start_board
# The style is in use: its menu bar is dark.
shot="$E2E_WORK/dark-board.png"
screenshot "$shot"
read -r wx wy _ _ < <(window_geometry "$WIN")
menu=$(pixel "$shot" $((wx + 600)) $((wy + 8)))
[[ $((16#${menu:1:2} + 16#${menu:3:2} + 16#${menu:5:2})) -lt 300 ]] ||
    fail "the menu bar is $menu: the dark style did not take"

listed_start "$WIN"
sleep 1.6 # the first tick
screenshot "$shot"
# The labels' text pixels (all that is not their yellow): black on yellow and
# the smoothing between, with dark ink among them.
ink() { # board x, y, w, h
    convert "$shot" -crop "$3x$4+$((BX + $1))+$((BY + $2))" +repage -depth 8 txt:- |
        awk -F'[(),]+' 'NR > 1 { r = $3; g = $4; b = $5
            if (r == 255 && g == 255 && b == 0) next
            n++; if (r < 96 && g < 96) dark++; if (r != g || b > 8) stray++ }
            END { printf "%d %d %d\n", n, dark, stray }'
}
for label in "label1 720 569 97 28" "Label2 720 504 97 24" "Label4 720 528 97 41"; do
    read -r name x y w h <<<"$label"
    read -r n dark stray < <(ink "$x" "$y" "$w" "$h")
    [[ $n -gt 30 ]] || fail "$name shows no text ($n pixels)"
    [[ $stray -eq 0 ]] || fail "$name: $stray of its $n text pixels are not black on yellow"
    [[ $dark -gt 10 ]] || fail "$name: only $dark of its $n text pixels are dark"
done
yellow=$(convert "$shot" -crop "137x49+$((BX + 392))+$((BY + 24))" +repage -depth 8 txt:- |
    grep -c "#FFFF00" || true)
[[ $yellow -gt 50 ]] || fail "the title shows no yellow text ($yellow pixels)"
echo "dark style end-to-end: passed"

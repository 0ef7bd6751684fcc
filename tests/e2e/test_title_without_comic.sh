#!/usr/bin/env bash
# On a desktop without Comic Sans MS and Comic Neue the title "Duovak" is
# drawn in a fallback font that still fits its 137-pixel label: its text
# ends before the label's right edge. For this run fontconfig rejects both
# families and offers DejaVu Sans in their place, as a desktop whose sans
# font it is does; at the title's 50-pixel cell it is too wide for the label.
source "$(dirname "$0")/lib.sh"

conf="$E2E_WORK/fonts.conf"
cat >"$conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="family"><string>Comic Neue</string></patelt></pattern>
      <pattern><patelt name="family"><string>Comic Sans MS</string></patelt></pattern>
    </rejectfont>
  </selectfont>
  <alias binding="same"><family>Comic Neue</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Comic Sans MS</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
XML
export FONTCONFIG_FILE="$conf"
fc-list : family | grep -qi "comic" && fail "fontconfig still offers a Comic font"
fc-list : family | grep -q "DejaVu Sans" || fail "DejaVu Sans is missing (fonts-dejavu-core)"

start_xvfb 1280x1024x24
start_duovak
expect_box 1 "duovak" "Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!"
press_key Return
win=$(board_window)
sleep 1
shot="$E2E_WORK/board.png"
screenshot "$shot"
read -r bx by < <(board_origin "$shot" "$win")

# The columns of the title label (392, 24, 137 x 49) that hold yellow text.
columns=$(convert "$shot" -crop "137x49+$((bx + 392))+$((by + 24))" +repage -depth 8 txt:- |
    awk -F'[,: ]+' 'NR > 1 && /#FFFF00/ { seen[$1] = 1 } END { for (c in seen) print c }' | sort -n)
[[ -n "$columns" ]] || fail "the title shows no yellow text"
# Its letters: runs of text columns with an empty column between them. Cut
# at the right edge, the title would lose its "k".
letters=$(awk 'NR == 1 || $1 > previous + 1 { n++ } { previous = $1 } END { print n }' <<<"$columns")
first=$(head -1 <<<"$columns")
last=$(tail -1 <<<"$columns")
[[ $letters -eq 6 ]] || fail "the title shows $letters letters, not the 6 of Duovak (columns $first to $last)"
[[ $last -lt 136 ]] || fail "the title reaches the label's right edge (column $last)"
echo "title without Comic fonts: 6 letters in columns $first to $last of 137, passed"

#!/usr/bin/env bash
# The first picture dialog of the chosen start heard through the real screen
# reader: its number once and no loose label text with its name, the name and
# picture size of each file selected in its list, and the preview reached by
# Tab and read with what it shows.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/listed_game.sh"
source "$(dirname "$0")/atspi.sh"
source "$(dirname "$0")/orca.sh"
orca_or_skip

start_board_by_ear

# "Zelf plaatjes kiezen", Yes: the first dialog opens on its file name box.
# The question is answered once it has been read, as a player does.
orca_mark
xdotool key --clearmodifiers z
wait_box 2 >/dev/null
orca_said "^Yes push button\.?$" 60 >/dev/null
answer_box_with_space 2
# A new dialog sends the reader a flood of events: a busy desktop takes long.
orca_said "^Open, plaatje 1 van 17 dialog\.?$" 60 >/dev/null
orca_said "^File name: text\.?$" 60 >/dev/null
said=$(orca_speech 1 | sed -n "/^Open, plaatje 1 van 17/,\$p")
[[ $(grep -c "plaatje 1 van 17" <<<"$said") -eq 1 ]] || fail "the number was said more than once: $said"
! grep -q "Files of type" <<<"$said" || fail "the dialog was read with a loose label: $said"

# Back from the name box into the file list, on its first file, then the
# next one, auto.bmp: it is heard with the size the preview shows. (The
# list's first focus floods the reader with events, in which it may drop
# what is not the focus: the first file's size is not waited for.)
orca_mark
xdotool key --clearmodifiers shift+Tab
orca_said "^Files tree\.?$" 60 >/dev/null
orca_mark
xdotool key --clearmodifiers Down
next=$(orca_said "^auto\.bmp \([0-9]+x[0-9]+\)$" 60)

# Tab leads from the list round the dialog to the preview, which is read
# with what it shows: each Tab is heard as the control it reaches (the name
# box as its selected text).
reached=""
for _ in $(seq 12); do
    orca_mark
    xdotool key --clearmodifiers Tab
    reached=$(orca_said "(push button|combo box|text|image|selected)\.?$" 60)
    [[ $reached =~ ^Voorbeeld\ image\.?$ ]] && break
done
[[ $reached =~ ^Voorbeeld\ image\.?$ ]] || fail "Tab did not reach the preview"
shown=$(printf '%s' "$next" | sed 's/[][().*^$+?{}|\\]/\\&/g')
orca_said "^$shown\.?$" >/dev/null
echo "picture dialog heard through Orca: passed"

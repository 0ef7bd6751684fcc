#!/usr/bin/env bash
# Installs the build tree into a temporary root, as a package would, and
# checks it the way a desktop and a player meet it: the menu entry and the
# AppStream data validate, the icons are there at their sizes, and the game
# started as the menu starts it, far from the build tree, finds its assets.
set -euo pipefail
build=${DUOVAK_BUILD_DIR:?}
source_dir=${DUOVAK_SOURCE_DIR:?}
app_id=nl.duovak.Duovak

# The end-to-end helpers give a work folder, Xvfb, fail and the clean-up;
# DUOVAK_BIN is set to the installed program once it is known.
DUOVAK_BIN=${DUOVAK_BIN:-unknown}
source "$source_dir/tests/e2e/lib.sh"
tmp=$E2E_WORK

# DUOVAK_INSTALLED_ROOT checks a tree installed elsewhere (an unpacked .deb).
if [[ -n ${DUOVAK_INSTALLED_ROOT:-} ]]; then
    root=$DUOVAK_INSTALLED_ROOT
else
    root=$tmp/root
    DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
fi
usr=$root/usr
data=$usr/share/duovak

echo "== installed files"
# A Debian package keeps games in /usr/games.
program=$(ls "$usr"/bin/duovak "$usr"/games/duovak 2>/dev/null | head -n1) || true
[[ -x $program ]] || fail "the program is not installed"
for file in share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/man/man6/duovak.6.gz share/doc/duovak/copyright share/doc/duovak/changelog.Debian.gz \
    share/duovak/assets/background.jpg share/duovak/assets/background@2x.jpg \
    share/duovak/assets/duovak.ico; do
    [[ -f $usr/$file ]] || fail "$file is not installed"
done
# The sample set comes with the game once the source tree holds it.
samples=0
[[ -f $source_dir/examples/plaatjes.txt ]] && samples=1
((samples)) || echo "NOTE: no sample set in the source tree; its checks are left out"
# Data is found relative to the program: no absolute data folder is compiled in.
strings -a "$program" >"$tmp/strings"
if grep -E '^/.*share/duovak' "$tmp/strings"; then
    fail "the program holds an absolute data folder"
fi
if ((samples)); then
    # The sample list names its pictures relative to the picture folder.
    listed=0
    while IFS= read -r name || [[ -n $name ]]; do
        name=${name%$'\r'}
        listed=$((listed + 1))
        [[ -f $data/examples/pictures/$name ]] || fail "plaatjes.txt line $listed: $name is not installed"
    done <"$data/examples/plaatjes.txt"
    ((listed >= 17)) || fail "plaatjes.txt names $listed pictures, not 17"
fi

echo "== desktop-file-validate"
desktop=$usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(entry Icon) == "$app_id" ]] || fail "the menu entry's icon is not $app_id"
[[ $(entry Exec) == duovak ]] || fail "the menu entry does not run duovak"
[[ $(entry TryExec) == "$(entry Exec)" ]] || fail "the menu entry's TryExec is not its Exec"
[[ $(entry StartupNotify) == true ]] || fail "the menu entry does not ask for startup notification"
wm_class=$(entry StartupWMClass)
[[ -n $wm_class ]] || fail "the menu entry has no StartupWMClass"

echo "== appstreamcli validate --pedantic --no-net"
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli validate"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
# The screenshot the metainfo points to is the one kept in the repository.
shot=$source_dir/packaging/screenshots/board.png
if [[ -f $shot ]]; then
    size=$(identify -format '%w %h' "$shot")
    grep -qE "<image type=\"source\" width=\"${size% *}\" height=\"${size#* }\">" "$metainfo" ||
        fail "the metainfo's screenshot size is not that of board.png ($size)"
else
    fail "packaging/screenshots/board.png is missing"
fi

echo "== keyboard and screen-reader play"
# A software centre learns from the metainfo that the mouse or the keyboard
# alone will do; the manual page tells the keys and that Orca reads the game.
for control in pointing keyboard; do
    grep -qF "<control>$control</control>" "$metainfo" || fail "the metainfo declares no $control control"
done
manual=$(MANWIDTH=200 man -l "$usr/share/man/man6/duovak.6.gz" 2>/dev/null) || fail "man -l of the manual page failed"
for said in KEYBOARD "Arrow keys" "Home, End" "Space, Enter" "Tell the seconds left" Alt+S "SCREEN READER" Orca; do
    grep -qF "$said" <<<"$manual" || fail "the manual page does not tell of '$said'"
done

echo "== one version everywhere"
# The program's, asked without a display, is the build's (project(VERSION));
# the metainfo's release, the manual page and the Debian changelog say the same.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) ||
    fail "duovak --version failed"
version=${version#duovak }
echo "duovak --version: $version"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
[[ $release == "$version" ]] || fail "the metainfo's latest release is $release, the program's version $version"
man_version=$(zcat "$usr/share/man/man6/duovak.6.gz" | sed -n 's/^\.TH .*"duovak \([^"]*\)".*/\1/p')
[[ $man_version == "$version" ]] || fail "the manual page says version '$man_version'"
changelog_version=$(zcat "$usr/share/doc/duovak/changelog.Debian.gz" | sed -n '1s/^duovak (\([^-)]*\).*/\1/p')
[[ $changelog_version == "$version" ]] || fail "the Debian changelog says version '$changelog_version'"

echo "== icons"
icons=$usr/share/icons/hicolor
icon_sizes="16 24 32 48 64 128 256"
for size in $icon_sizes; do
    [[ -f $icons/${size}x$size/apps/$app_id.png ]] || fail "no ${size}x$size icon"
done
while IFS= read -r icon; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    actual=$(identify -format '%wx%h' "$icon")
    echo "$folder/$(basename "$icon"): $(file -b "$icon")"
    [[ $actual == "$folder" ]] || fail "$icon is $actual"
done < <(find "$icons" -name "$app_id.png" | sort)

echo "== the game started from the menu entry"
# As a launcher does it: Exec on the PATH, in the entry's Path folder (or
# $HOME). No standard data folder holds our data, so only the lookup
# relative to the program can find it.
home=$tmp/home
mkdir -p "$home" "$tmp/no-data"
workdir=$(entry Path)
if ((samples)); then
    [[ $workdir == */duovak/examples/pictures ]] ||
        fail "the menu entry does not start the game in the sample set's folder"
fi
workdir=${workdir:+$root$workdir}
workdir=${workdir:-$home}
[[ -d $workdir ]] || fail "the menu entry's folder $workdir is not installed"

export HOME=$home XDG_DATA_HOME=$tmp/no-data XDG_DATA_DIRS=$tmp/no-data
DUOVAK_BIN=$(PATH=$(dirname "$program"):$PATH command -v "$(entry Exec)") ||
    fail "the menu entry's command $(entry Exec) is not on the PATH"
start_xvfb 1280x800x24
# A launcher that honours StartupNotify hands the game a startup id and
# waits for the game to say it has started (a message to the root window).
xev -root -event property >"$tmp/root-events" 2>&1 &
xev_pid=$!
# Listening once it sees a property of our own change on the root window.
for _ in $(seq 100); do
    xprop -root -f _DUOVAK_TEST 8s -set _DUOVAK_TEST listening
    grep -q PropertyNotify "$tmp/root-events" 2>/dev/null && break
    sleep 0.1
done
grep -q PropertyNotify "$tmp/root-events" || fail "xev does not listen to the root window"
DESKTOP_STARTUP_ID=duovak-install-test_TIME0 start_duovak "$workdir"

# The first box is the greeting: a missing asset would put an error box in
# front of it.
expect_box 1 "duovak" "Klik op Start om plaatjes te (laten) kiezen, en het spel kan beginnen! Succes!"
press_key Return
board=$(board_window)
sleep 0.5
[[ $(box_count) == 1 ]] || fail "a box opened after the greeting"
grep -q '_NET_STARTUP_INFO_BEGIN' "$tmp/root-events" ||
    fail "the game did not end the launcher's startup notification"
kill "$xev_pid" 2>/dev/null || true
# The window icon comes from the installed duovak.ico, in every size drawn
# up to 128: Qt's X11 platform leaves larger ones out of the property (docks
# that want them find the 256-pixel one of the menu entry's icon).
window_icons=$(xprop -id "$board" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -dc '0-9 x\n' |
    awk '{print $1 "x" $3}' | sort -n | uniq | tr '\n' ' ')
echo "_NET_WM_ICON sizes: $window_icons"
expected_icons=$(for size in $icon_sizes; do if ((size <= 128)); then echo -n "${size}x$size "; fi; done)
[[ $window_icons == "$expected_icons" ]] || fail "the window's icon sizes are '$window_icons', not '$expected_icons'"
# Docks tie the window to its menu entry by the window's class.
class=$(xprop -id "$board" WM_CLASS | sed -n 's/.*= "\([^"]*\)", "\([^"]*\)"$/\2/p')
echo "WM_CLASS class: $class, StartupWMClass: $wm_class"
[[ $class == "$wm_class" ]] || fail "the window's class is '$class', the menu entry's StartupWMClass '$wm_class'"
# The board's top-left corner, which no card covers, shows the background.
shot=$tmp/board.png
screenshot "$shot"
read -r bx by < <(board_origin "$shot" "$board")
convert "$data/assets/background.jpg" -crop 80x60+4+4 +repage "$tmp/expected.png"
convert "$shot" -crop "80x60+$((bx + 4))+$((by + 4))" +repage "$tmp/shown.png"
distance() { { compare -metric RMSE "$@" null: 2>&1 || true; } | sed -n 's/^[^(]*(\([0-9.e-]*\)).*/\1/p'; }
olive=$(distance "$tmp/expected.png" -size 80x60 xc:'#808000')
shown=$(distance "$tmp/expected.png" "$tmp/shown.png")
echo "background corner: distance ${shown:-none} to the screen, ${olive:-none} to plain olive"
awk -v o="${olive:-0}" 'BEGIN { exit !(o > 0.1) }' ||
    fail "the background's corner is too close to olive for this check"
awk -v d="${shown:-1}" 'BEGIN { exit !(d < 0.05) }' || fail "the board does not show the background"

# In the menu entry's folder the listed start plays the installed sample set.
if ((samples)); then
    xdotool windowfocus --sync "$board"
    xdotool key --clearmodifiers alt+s
    sleep 0.3
    xdotool key --clearmodifiers m
    sleep 1
    [[ $(box_count) == 1 ]] || fail "the listed start showed a box: $(wait_box 2)"
fi

# Exit from the menu bar, Yes: the game ends cleanly (in the sanitizer build
# a leak or an error at exit gives a status other than 0).
xdotool windowfocus --sync "$board"
xdotool key --clearmodifiers alt+e
expect_box 2 "Confirm" "Weet je zeker dat je wilt stoppen?"
press_key Return
for _ in $(seq 300); do
    kill -0 "$DUOVAK_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$DUOVAK_PID" 2>/dev/null && fail "the game did not end after Exit, Yes"
status=0
wait "$DUOVAK_PID" || status=$?
DUOVAK_PID=""
[[ $status == 0 ]] || fail "the game ended with status $status"
echo "installed tree OK"

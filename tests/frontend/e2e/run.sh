#!/usr/bin/env bash
# The workflow window used as a person uses it: under Wine in a virtual
# display, the six steps are clicked one after another on an example map and
# raw tracks; the batch files, the tools' results, tools.ini and the clean-up
# are checked, and a second start must bring the settings back.
# Names "latin": the program folder's path holds a blank. Names "cyrillic":
# Wine runs as a Russian system (ANSI code page 1251, OEM code page 866), and
# the program folder, the map's folder and name, the raw-tracks folder, the
# track names and the prefix hold Cyrillic letters and blanks.
# Usage: run.sh <Windows build folder> <work folder> [latin|cyrillic].
# Exit code 77: skipped.
set -euo pipefail

build=$(cd "$1" && pwd)
work=$2
names=${3:-latin}
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# Where each example file goes; the raw tracks by their names in data/.
declare -A raw_name
case $names in
  latin)
    prog_in_work="Program Files/Wayloom"; map_in_work="maps/city.mp"; raw_in_work="raw tracks"
    raw_name=([drive]=drive.plt [commute]=commute.plt [elsewhere]=elsewhere.plt) ;;
  cyrillic)
    prog_in_work="Мои программы/Поиск дорог"; map_in_work="мои карты/город у реки.mp"
    raw_in_work="сырые треки"
    raw_name=([drive]="поездка за ёлкой.plt" [commute]="на работу.plt"
              [elsewhere]="в другой области.plt") ;;
  *) fail "names are latin or cyrillic, not $names" ;;
esac

for tool in Edgeclip Gapscout Piecemill Concatenate; do
  [ -f "$build/bin/$tool.exe" ] || skip "$tool.exe is not built yet; the workflow needs it"
done
[ -f "$build/bin/Wayloom.exe" ] || skip "Wayloom.exe is not built"
for program in Xvfb xdotool import convert wine wineserver iconv; do
  command -v "$program" >/dev/null || skip "$program is not installed (scripts/install-deps)"
done

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
prog="$work/$prog_in_work"
map="$work/$map_in_work"
raw="$work/$raw_in_work"
cmake --install "$build" --prefix "$prog" >/dev/null
# Installed programs carry no symbol table: the symbol count of the COFF
# header, 16 bytes past the PE signature, is zero.
for exe in "$prog"/*.exe; do
  header=$(od -An -tu4 -j60 -N4 "$exe")
  [ "$(od -An -tu4 -j$((header + 16)) -N4 "$exe" | tr -d ' ')" = 0 ] ||
    fail "installed with its symbols: $exe"
done
mkdir -p "$(dirname "$map")" "$raw"
cp "$here/data/city.mp" "$map"
for track in "${!raw_name[@]}"; do cp "$here/data/raw tracks/$track.plt" "$raw/${raw_name[$track]}"; done
drive="$raw/${raw_name[drive]}"
commute="$raw/${raw_name[commute]}"
# Step 2's page is not part of the system; the test brings its own.
cp "$here/data/Datumfix.hta" "$prog/"

# Wine shows the Linux tree as drive Z:.
winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
R="$(winpath "$prog")\\"
MAP="$(winpath "$map")"
RAW="$(winpath "$raw")\\"

# --- the virtual display and a Wine prefix of the test's own -------------
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
exec 5>&-
export WINEPREFIX="$build/frontend-e2e-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wayloom runs as on a Russian system, whose ANSI code page 1251 is the one
# readme.txt is written in; the Latin run makes do without the locale. The
# checks here keep the C locale and compare bytes.
wine_locale=()
if [ "$names" = cyrillic ] || locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  wine_locale=(env LC_ALL=ru_RU.UTF-8)
fi
export LC_ALL=C

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ ! -f "$WINEPREFIX/.ready-with-page-runner" ]; then
  wineboot -i >/dev/null 2>&1
  # No window manager runs in the virtual display: Wine draws the frames.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # Wine has no HTML engine here: a page opens in a runner of JScript pages.
  wine reg add 'HKCR\.hta' /ve /d htafile /f >/dev/null 2>&1
  wine reg add 'HKCR\htafile\shell\open\command' /ve /f \
    /d "wscript.exe //B \"$(winpath "$here/page_runner.js")\" \"%1\"" >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.ready-with-page-runner"
fi

# A Russian system, or a loud failure: with other code pages the Cyrillic
# names would test nothing, or fail for a reason the run would not tell.
if [ "$names" = cyrillic ]; then
  pages=$("${wine_locale[@]}" wine "$build/bin/e2e_code_pages.exe" | tr -d '\r') ||
    fail "e2e_code_pages.exe did not run"
  [ "$pages" = "1251 866" ] ||
    fail "Wine gave the code pages $pages, not 1251 866 (is the ru_RU.UTF-8 locale there? scripts/install-deps)"
fi

# --- driving the window ----------------------------------------------------
wayloom_pid=
start_wayloom() {
  (cd "$prog" && exec "${wine_locale[@]}" wine "$prog/Wayloom.exe") >>"$work/wayloom.log" 2>&1 &
  wayloom_pid=$!
  window=$(timeout 60 xdotool search --sync --name "Обработка треков" | head -n1) ||
    fail "the window did not open"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  border=$(( (WIDTH - 658) / 2 ))
  client_x=$(( X + border ))
  client_y=$(( Y + HEIGHT - 617 - border ))
}

# Client coordinates of the controls, as the window lays them out.
click() { xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1; sleep 0.3; }
type_text() { xdotool type --delay 15 "$1"; }
clear_field() { xdotool key End; for _ in $(seq "$1"); do xdotool key BackSpace; done; }
EDIT2="124 37"; EDIT4="153 112"; CHECKBOX3="60 231"; EDIT8="243 231"; EDIT14="595 379"; SPIN1_UP="637 345"
EDIT12="480 554"; STEP1="166 268"; STEP2="166 424"; STEP3="166 579"; STEP4="492 198"; STEP5="492 412"; STEP6="492 591"
HELP="560 23"; LABEL2="500 42"; PANEL1="471 38"

# A step's batch runs in a console of its own; the step is done when no
# command interpreter or tool of this Wine prefix is left running.
wait_for_batches() {
  sleep 2
  for _ in $(seq 240); do
    local busy=0 pid
    for pid in $(pgrep -f -i 'cmd\.exe|conhost|edgeclip|gapscout|piecemill|concatenate|start\.exe|wscript' || true); do
      # Only the program a process runs counts, not its arguments: a folder
      # named after a tool must not make this script wait for itself.
      # Wine shows the whole command line, unquoted paths with blanks and all:
      # the program is the name before its first ".exe", or the first word.
      local program
      program=$({ tr '\0' '\n' <"/proc/$pid/cmdline"; } 2>/dev/null | head -n 1 || true)
      program=$(printf '%s' "$program" | awk '{
        line = tolower($0); at = index(line, ".exe")
        if (at) line = substr(line, 1, at - 1); else sub(/[ \t].*/, "", line)
        n = split(line, parts, /[\/\\"]/); print parts[n] }')
      case "${program%.exe}" in
        cmd|conhost|edgeclip|gapscout|piecemill|concatenate|start|wscript) ;;
        *) continue ;;
      esac
      if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
        busy=1
      fi
    done
    [ $busy -eq 0 ] && return 0
    sleep 0.5
  done
  fail "a batch file did not finish: $1"
}

crlf() { printf '%s\r\n' "$@"; }
# The command interpreter reads batch files in the OEM code page, the window
# writes tools.ini in the ANSI one; this script's texts are UTF-8.
expect_file() {  # code page, file, then the expected lines
  local code_page=$1 file=$2; shift 2
  [ -f "$file" ] || fail "missing: $file"
  crlf "$@" | iconv -f UTF-8 -t "$code_page" >"$work/expected" || fail "$code_page cannot hold $file"
  cmp -s "$work/expected" "$file" || { diff <(cat -A "$work/expected") <(cat -A "$file") >&2 || true; fail "differs: $file"; }
}
points() { tail -n +7 "$1" | grep -c .; }

# --- first start: fill in the map and the raw tracks, run the steps --------
if [ "$names" = latin ]; then
  start_wayloom
  click $EDIT2; type_text "$MAP"
  click $EDIT4; type_text "$RAW"
  prefix="city-"
  click $EDIT8; clear_field 3; type_text "$prefix"   # typing a prefix ticks its box
else
  # Letters that the keyboard lacks xdotool binds to a spare key for the
  # moment of the key press, and Wine loses some of them: the Cyrillic map
  # and raw-tracks folder come from the tools.ini of an earlier session, at
  # the window's default place.
  crlf "#Top:         210" "#Left:        407" "#Tail:        300" "#Proximity:   15" \
       "#Map:         $MAP" "#Tracks:      $RAW" | iconv -f UTF-8 -t CP1251 >"$prog/tools.ini"
  start_wayloom
  # The prefix field starts as the map's name and "-".
  prefix="$(basename "$map" .mp)-"
  click $CHECKBOX3
fi

click $STEP1; wait_for_batches "step 1"
expect_file CP866 "$raw/~Gleaner.cmd.bat" \
  "copy \"${R}Gleaner_run.cmd\" \"$RAW\"" \
  "copy \"${R}Edgeclip.exe\" \"$RAW\"" \
  "\"${RAW}Gleaner_run.cmd\" \"$MAP\" \"$prefix\"" \
  "exit"
expect_file CP866 "$prog/Gleaner_run.cmd" \
  "@echo off" \
  "rem Copies into the found-tracks folder, under the prefix, every raw track" \
  "rem of this folder that has a point inside the map." \
  "rem Arguments: the map file and the prefix." \
  "@set root=$R" \
  "@set temp_dir=$RAW" \
  "@set result_folder=${R}tracktowgs\\" \
  "set \"map=%~1\"" \
  "set \"prefix=%~2\"" \
  "if not exist \"%result_folder%\" mkdir \"%result_folder%\"" \
  "rem Inside the loop the paths are taken with delayed expansion, which reads" \
  "rem a percent sign or an exclamation mark in them as part of the name." \
  "for %%f in (*.plt *.gdb *.mps) do (" \
  "set \"track=%%f\"" \
  "setlocal EnableDelayedExpansion" \
  "Edgeclip.exe --checkonly \"!map!\" \"!track!\" >nul" \
  "rem Exit code 0: a point of the track lies inside the map." \
  "if errorlevel 0 if not errorlevel 1 copy /y \"!track!\" \"!result_folder!!prefix!!track!\"" \
  "endlocal" \
  ")" \
  "exit"
listing() { (cd "$1" && ls | sort | tr '\n' '/'); }
found=$(listing "$prog/tracktowgs")
expected_found=$(printf '%s\n' "$prefix${raw_name[drive]}" "$prefix${raw_name[commute]}" | sort | tr '\n' '/')
[ "$found" = "$expected_found" ] || fail "tracks found in the map: $found"
cmp -s "$drive" "$prog/tracktowgs/$prefix${raw_name[drive]}" || fail "the found track is not a copy"

# The test's page takes the tracks as they are: they are WGS 84 already.
click $STEP2; wait_for_batches "step 2"
[ "$(listing "$prog/sources")" = "$found" ] || fail "step 2 did not open the page: $(listing "$prog/sources")"

click $STEP3; wait_for_batches "step 3"
expect_file CP866 "$prog/Splicework_run.cmd" \
  "del \"${R}Result\\result.plt\"" \
  "@echo off" \
  "rem Joins every track of the folder into the joined track." \
  "@set root=$R" \
  "@set files_dir=${R}sources\\" \
  "@set joined_track=${R}Result\\result.plt" \
  "if not exist \"%files_dir%\" exit" \
  "rem The joined track's full name, before the folder of the tracks becomes the" \
  "rem current one; its folder is made when missing." \
  "for %%j in (\"%joined_track%\") do set \"joined_track=%%~fj\"" \
  "for %%j in (\"%joined_track%\") do if not exist \"%%~dpj\" mkdir \"%%~dpj\"" \
  "pushd \"%files_dir%\"" \
  "rem Inside the loop the paths are taken with delayed expansion, which reads" \
  "rem a percent sign or an exclamation mark in them as part of the name. A" \
  "rem joined track that lies among the tracks is not joined into itself." \
  "for %%f in (*.plt) do (" \
  "set \"track=%%~ff\"" \
  "setlocal EnableDelayedExpansion" \
  "if /i not \"!track!\"==\"!joined_track!\" \"!root!Concatenate.exe\" \"!joined_track!\" \"!track!\"" \
  "endlocal" \
  ")" \
  "popd" \
  "exit"
joined=$(points "$prog/Result/result.plt")
expected_joined=$(( $(points "$drive") + $(points "$commute") ))
[ "$joined" -eq "$expected_joined" ] || fail "joined track has $joined points, not $expected_joined"

click $STEP4; wait_for_batches "step 4"
expect_file CP866 "$prog/~Edgeclip.bat" \
  "Edgeclip.exe \"$MAP\" \"${R}Result\\result.plt\" \"${R}Result\\result_trim.plt\""
[ "$(points "$prog/Result/result_trim.plt")" -eq "$expected_joined" ] ||
  fail "trimming dropped points of tracks that lie inside the map"

click $STEP5; wait_for_batches "step 5"
expect_file CP866 "$prog/~Gapscout.bat" \
  "Gapscout.exe --proximity=15 --tail=300 \"$MAP\" \"${R}Result\\result_trim.plt\" \"${R}Result\\result_frag.plt\""
[ -s "$prog/Result/result_frag.plt" ] || fail "no fragment track"

# A piece of an earlier, longer run goes with the others.
printf 'stale piece\r\n' >"$prog/ResultTracks/002.plt"
click $STEP6; wait_for_batches "step 6"
piecemill_lines=(
  "del \"${R}ResultTracks\\*.plt\""
  "Piecemill.exe \"${R}Result\\result_frag.plt\" \"${R}ResultTracks\\\\\"")
expect_file CP866 "$prog/~Piecemill.bat" "${piecemill_lines[@]}"
pieces=$(cd "$prog/ResultTracks" && ls | tr '\n' ' ')
[ "$pieces" = "000.plt 001.plt " ] || fail "pieces: $pieces"
# Each piece is one of the two roads the map lacks (the drive leaves the
# road at 55.73 for 55.735 between 37.53 and 37.54, for 55.725 between 37.57
# and 37.58), with at most 300 m (0.0048 degrees) of road at either end.
check_piece() {  # file, detour latitude, first and last longitude
  awk -F, -v lat="$2" -v west="$3" -v east="$4" '
    NR > 6 { n++; if ($1 + 0 == lat) reached = 1
             if ($2 < west - 0.0049 || $2 > east + 0.0049) bad = $2 }
    END { if (!n || !reached || bad) exit 1 }' "$1" || fail "piece $1 is not the road at $2"
}
check_piece "$prog/ResultTracks/000.plt" 55.735 37.53 37.54
check_piece "$prog/ResultTracks/001.plt" 55.725 37.57 37.58

# The piece folder pasted in double quotes, as Explorer's "Copy as path"
# gives it: the step does what it did without them, byte for byte. Typing
# the opening quote replaces the field's text, which the clipboard holds.
paste_quoted() {  # the field's place, "x y"
  click $1; xdotool key Home shift+End ctrl+c; type_text '"'; xdotool key ctrl+v; type_text '"'
}
rm -rf "$work/unquoted"; mkdir "$work/unquoted"
cp "$prog/~Piecemill.bat" "$prog/ResultTracks/"*.plt "$work/unquoted/"
printf 'stale piece\r\n' >"$prog/ResultTracks/002.plt"
paste_quoted "$EDIT12"
click $STEP6; wait_for_batches "step 6 with the piece folder in quotes"
cmp -s "$work/unquoted/~Piecemill.bat" "$prog/~Piecemill.bat" ||
  fail "step 6 wrote another batch file for the piece folder in quotes"
[ "$(cd "$prog/ResultTracks" && ls | tr '\n' ' ')" = "000.plt 001.plt " ] ||
  fail "pieces with the piece folder in quotes: $(cd "$prog/ResultTracks" && ls | tr '\n' ' ')"
for piece in 000.plt 001.plt; do
  cmp -s "$work/unquoted/$piece" "$prog/ResultTracks/$piece" ||
    fail "piece $piece differs with the piece folder in quotes"
done

# The raw-tracks folder as piece folder: step 6 would delete the raw tracks,
# so it is refused with a message box and writes and starts nothing. The
# folder's name goes from its field to the piece field through the
# clipboard, since xdotool cannot type Cyrillic letters into Wine.
# In double quotes it is refused the same way.
click $EDIT4; xdotool key Home shift+End ctrl+c
click $EDIT12; xdotool key Home shift+End ctrl+v
for spelling in plain quoted; do
  [ $spelling = plain ] || paste_quoted "$EDIT12"
  click $STEP6
  timeout 20 xdotool search --sync --name '^Wayloom$' >/dev/null ||
    fail "step 6 with the raw tracks ($spelling) as pieces showed no message"
  sleep 0.5
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$work/step6-refused-$spelling.png"
  xdotool key Return
  sleep 0.5
  wait_for_batches "the refused step 6 ($spelling)"
  for track in "${!raw_name[@]}"; do
    cmp -s "$here/data/raw tracks/$track.plt" "$raw/${raw_name[$track]}" ||
      fail "step 6 ($spelling) changed the raw track ${raw_name[$track]}"
  done
  [ ! -e "$raw/000.plt" ] || fail "step 6 ($spelling) wrote pieces among the raw tracks"
  expect_file CP866 "$prog/~Piecemill.bat" "${piecemill_lines[@]}"
done

# --- change the settings, move the window, close with Esc -----------------
click $SPIN1_UP; click $SPIN1_UP                    # proximity 15 -> 17
click $EDIT14; clear_field 3; type_text "250"
xdotool mousemove $((client_x + 300)) $((client_y - 10)) mousedown 1 \
  mousemove $((client_x + 330)) $((client_y + 10)) sleep 0.3 \
  mousemove $((client_x + 330)) $((client_y + 10)) mouseup 1
sleep 0.5
xdotool key Escape
wait "$wayloom_pid" || true
wait_for_batches "the clean-up"

ini_lines=(
  "#Top:         230"
  "#Left:        437"
  "#Tail:        250"
  "#Proximity:   17"
  "#Map:         $MAP"
  "#Tracks:      $RAW")
expect_file CP1251 "$prog/tools.ini" "${ini_lines[@]}"
expect_file CP866 "$prog/~clear.bat" \
  "del \"${RAW}Gleaner_run.cmd\"" "del \"${RAW}Edgeclip.exe\"" "del \"${RAW}~Gleaner.cmd.bat\"" \
  "del Splicework_run.cmd" "del Gleaner_run.cmd" "del ~Edgeclip.bat" "del ~Gapscout.bat" \
  "del ~Piecemill.bat" "exit"
for left in "$prog/Splicework_run.cmd" "$prog/Gleaner_run.cmd" "$prog/~Edgeclip.bat" \
            "$prog/~Gapscout.bat" "$prog/~Piecemill.bat" "$raw/Gleaner_run.cmd" \
            "$raw/Edgeclip.exe" "$raw/~Gleaner.cmd.bat"; do
  [ ! -e "$left" ] || fail "the clean-up left $left"
done

# --- second start: everything comes back ----------------------------------
start_wayloom
[ "$X,$Y" = "437,230" ] || fail "the window opened at $X,$Y, not where it was closed"
xdotool mousemove 0 0
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$work/wayloom.png"

# A link label turns blue under the mouse and black again over its panel.
blue_in_label2() {
  import -window root -crop "170x13+$((client_x + 473))+$((client_y + 35))" "$work/label.png"
  convert "$work/label.png" -format '%c' histogram:info: | grep -qi '#0000FF'
}
xdotool mousemove $((client_x + ${LABEL2% *})) $((client_y + ${LABEL2#* })); sleep 0.5
blue_in_label2 || fail "the link label did not turn blue under the mouse"
xdotool mousemove $((client_x + ${PANEL1% *})) $((client_y + ${PANEL1#* })); sleep 0.5
! blue_in_label2 || fail "the link label stayed blue over its panel"

click $HELP; sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$work/wayloom-help.png"
click $HELP

xdotool key Escape
wait "$wayloom_pid" || true
wait_for_batches "the second clean-up"
# Closing without a change writes back exactly what the start read.
expect_file CP1251 "$prog/tools.ini" "${ini_lines[@]}"
# A program folder that the ANSI code page cannot name: a look-alike name
# would lead to another folder, so the start says so and ends, writing
# nothing.
if [ "$names" = cyrillic ]; then
  foreign="$work/Café журнал/Wayloom"  # no é in code page 1251
  cmake --install "$build" --prefix "$foreign" >/dev/null
  (cd "$foreign" && exec "${wine_locale[@]}" wine "$foreign/Wayloom.exe") >>"$work/wayloom.log" 2>&1 &
  wayloom_pid=$!
  timeout 60 xdotool search --sync --name '^Wayloom$' >/dev/null ||
    fail "a program folder outside code page 1251 showed no message"
  sleep 0.5
  import -window root "$work/foreign-folder.png"
  xdotool key Return
  for _ in $(seq 60); do kill -0 "$wayloom_pid" 2>/dev/null || break; sleep 0.5; done
  ! kill -0 "$wayloom_pid" 2>/dev/null || fail "the window went on without its folder"
  for made in "~clear.bat" "tools.ini"; do
    [ ! -e "$foreign/$made" ] || fail "a start that cannot name its folder wrote $made"
  done
fi
echo "PASS: screenshots in $work/wayloom.png and $work/wayloom-help.png"

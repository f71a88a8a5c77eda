#!/bin/sh
# Takes the README's screenshots from the real programs, each on a virtual display with a window
# manager and with sample paths typed into its boxes: the Linux window (Qt) and the Windows
# window under Wine. Needs Xvfb, openbox, xdotool, ImageMagick and Wine.
#   docs/make-screenshots.sh LINUX-BUILD WINDOWS-64-BUILD
set -eu
here=$(cd "$(dirname "$0")" && pwd)
linux=$(realpath "$1")/Velmoria
windows=$(realpath "$2")/Velmoria.exe
work=$(mktemp -d)
xvfb="" wm=""
cleanup() {
  WINEPREFIX="$work/wine" wineserver -k 2>/dev/null || true
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
wm=$!

main_window() { # the largest visible window named Velmoria, once there is one
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '^Velmoria$' 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
      [ "${width:-0}" -ge 320 ] && echo "$id" && return
    done
    sleep 0.1
  done
  return 1
}

shoot() { # output, input path, output path[, notice]; the program is already starting
  # With "notice", the run button is pressed and the screen is taken with the notice over the
  # window, cut to both.
  window=$(main_window)
  sleep 1
  width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
  for box in "18 $2" "42 $3"; do
    xdotool mousemove --window "$window" $((300 * width / 640)) $((${box%% *} * width / 640)) \
      click 1 type --delay 2 "${box#* }"
  done
  if [ "${4:-}" = notice ]; then
    xdotool mousemove --window "$window" $((461 * width / 640)) $((76 * width / 640)) click 1
    xdotool mousemove 1000 700
    sleep 2
    import -window root -trim +repage "$1"
    return
  fi
  xdotool mousemove 1000 700
  sleep 0.5
  import -frame -window "$window" "$1"
}

"$linux" &
shoot "$here/window-linux.png" /home/hana/manga/vol1.pdf /home/hana/manga/vol1-rtl.pdf
kill $!

"$here/../scripts/wine-prefix" "$work/wine" x11
# A real input, so that the run ends with its notice.
manga="$work/wine/drive_c/users/hana/manga"
mkdir -p "$manga"
printf '%%PDF-1.4\n1 0 obj\n<</Type/Catalog/ViewerPreferences<</FitWindow true>>>>\nendobj\n' \
  >"$manga/vol1.pdf"
WINEPREFIX="$work/wine" WINEDEBUG=-all "$("$here/../scripts/wine-loader" "$work/wine")" "$windows" &
shoot "$here/window-windows.png" 'C:\Users\hana\manga\vol1.pdf' 'C:\Users\hana\manga\vol1-rtl.pdf' \
  notice

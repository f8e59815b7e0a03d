#!/usr/bin/env bash
# Smoke test of the real program: starts the built standalone under its own Xvfb, with its own
# JACK server on the dummy back-end and a pre-written settings file (JACK chosen, input not
# muted, a saved state showing the power amplifier's page with cabinet 6), plays the guitar test
# signal into its inputs through jackprobe and checks what comes out. Then it quits the program
# as a user would, starts it again and checks that the settings and the page came back.
# Everything it starts, it stops again, whatever happens. HOME points into a temporary folder,
# so nothing of the user's is read or touched.
#
# usage: standalone_smoke.sh PROGRAM JACKPROBE OUTPUT_DIR
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM JACKPROBE OUTPUT_DIR" >&2
  exit 2
fi
program=$1
probe=$2
outdir=$3
app_name="Tarnwick Guitar Amp"

for tool in Xvfb jackd jack_wait jack_lsp xwininfo xwd convert compare python3 timeout; do
  command -v "$tool" >/dev/null || { echo "smoke: '$tool' is missing; ./scripts/install-deps installs it" >&2; exit 1; }
done

mkdir -p "$outdir"
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-smoke.XXXXXX")
app_pid="" jack_pid="" xvfb_pid=""

stop() { # pid signal seconds: asks politely, then insists
  local pid=$1 signal=$2 seconds=$3
  [ -n "$pid" ] || return 0
  kill "-$signal" "$pid" 2>/dev/null || return 0
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    sleep 0.1
  done
  echo "smoke: process $pid ignored SIG$signal for $seconds s; killing it" >&2
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

cleanup() {
  # The program is a client of the JACK server and of the X server, so it goes first. On
  # SIGINT it quits as from its window and closes its JACK client; a client that vanishes
  # instead keeps the server waiting for it when the server itself is asked to stop.
  stop "$app_pid" INT 5
  stop "$app_pid" TERM 2
  stop "$jack_pid" TERM 10
  stop "$xvfb_pid" TERM 5
  # A server that had to be killed leaves its semaphores and socket behind; they carry our
  # server's unique name.
  if [ -n "${JACK_DEFAULT_SERVER:-}" ]; then
    rm -f /dev/shm/jack_sem.*_"${JACK_DEFAULT_SERVER}"_* /dev/shm/jack_"${JACK_DEFAULT_SERVER}"_*
  fi
  for log in app jackd xvfb; do
    [ -f "$work/$log.log" ] && cp "$work/$log.log" "$outdir/$log.log"
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
  echo "smoke: $*" >&2
  for log in app jackd; do
    if [ -s "$work/$log.log" ]; then
      echo "---- $log.log (last lines)" >&2
      tail -n 20 "$work/$log.log" >&2
    fi
  done
  exit 1
}

wait_for() { # seconds, command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# The X server picks a free display itself and reports it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
display=":$(head -n 1 "$work/display")"

# A server name of our own, so parallel runs and any other JACK server are left alone.
export JACK_DEFAULT_SERVER="tarnwick-smoke-$$-$RANDOM"
export JACK_NO_START_SERVER=1
jackd --no-realtime -t 5000 -d dummy -r 44100 -p 512 -C 2 -P 2 >"$work/jackd.log" 2>&1 &
jack_pid=$!
jack_wait --wait --timeout 10 >/dev/null 2>&1 || fail "the JACK server did not start"

# The program's ports appear before its client is active; the probe must wait for it.
"$probe" --check-late-client || fail "jackprobe does not wait for a client that activates late"

# The standalone keeps its settings in ~/.config/<product name>.settings, the processor's state
# under filterState in JUCE's base64 form. The state differs from a new processor's in the gains,
# the page and the cabinet, and keeps the routing jackprobe checks.
home="$work/home"
settings="$home/.config/$app_name.settings"
mkdir -p "$home/.config"
state=$(PYTHONDONTWRITEBYTECODE=1 python3 - "$(dirname "$0")/../support" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from state_block import block, to_juce_base64
print(to_juce_base64(block(inputGain=0.75, outputGain=1.25, currentSlot=4, cab=5)))
PY
) || fail "cannot make the saved state"
cat >"$settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="44100.0" audioDeviceBufferSize="512" audioDeviceInChans="11"
                 audioDeviceOutChans="11"/>
  </VALUE>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="filterState" val="$state"/>
</PROPERTIES>
XML

start_program() {
  DISPLAY="$display" HOME="$home" "$program" >>"$work/app.log" 2>&1 </dev/null &
  app_pid=$!
}

window_id() {
  DISPLAY="$display" timeout 5 xwininfo -root -tree 2>/dev/null | grep "\"$app_name\"" | awk '{print $1; exit}'
}

window_is_up() { [ -n "$(window_id)" ]; }
# Each look at a server is bounded, so that a server slow to answer costs a retry, not the run.
ports_are_up() { timeout 5 jack_lsp 2>/dev/null | grep -qx "$app_name:out_2"; }

# The page below the control panel (whose meters move with the signal), as a PNG.
snapshot_page() { # file
  local id
  id=$(window_id)
  [ -n "$id" ] || return 1
  DISPLAY="$display" timeout 10 xwd -silent -id "$id" | convert xwd:- -gravity South -crop 860x590+0+0 +repage "png:$1"
}

# Quits as from the window's close button would: SIGINT makes the program save its settings.
quit_program() {
  kill -INT "$app_pid" 2>/dev/null
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not quit within 10 s of SIGINT"
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

saved_value() { # key: the val attribute of that key in the settings file
  sed -n "s/.*<VALUE name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$settings"
}

check_saved_settings() { # when
  [ "$(saved_value filterState)" = "$state" ] \
    || fail "$1, the saved state is $(saved_value filterState), not $state"
  [ "$(saved_value shouldMuteInput)" = "0" ] || fail "$1, the input is saved as muted"
  grep -q 'deviceType="JACK"' "$settings" || fail "$1, the saved audio setup is not JACK's"
}

start_program

"$probe" --app "$app_name" --timeout 20 --record "$outdir/recording.wav"
probe_status=$?

kill -0 "$app_pid" 2>/dev/null || fail "the program died while it played"
[ $probe_status -eq 0 ] || fail "jackprobe reported a fault (exit code $probe_status); recording: $outdir/recording.wav"

# The window is up too, under the program's own name.
window_is_up || fail "no window titled \"$app_name\""
snapshot_page "$outdir/page-first-run.png" || fail "cannot take a picture of the window"

quit_program
check_saved_settings "after the first run"

# Reopened, the program comes back with its audio device, its state and its page.
start_program
wait_for 20 ports_are_up || fail "after a restart, the program did not open its JACK ports"
wait_for 10 window_is_up || fail "after a restart, no window titled \"$app_name\""
# The window may show before its first paint: look again until the page matches or time is up.
page_matches_first_run() {
  snapshot_page "$outdir/page-second-run.png" || return 1
  differing=$(compare -metric AE "$outdir/page-first-run.png" "$outdir/page-second-run.png" null: 2>&1)
  [ "$differing" = "0" ]
}
differing="no picture"
wait_for 10 page_matches_first_run \
  || fail "the reopened page differs from the first run's ($differing pixels; see $outdir/page-*.png)"

quit_program
check_saved_settings "after the second run"

echo "smoke: passed"

#!/usr/bin/env bash
# Starts Mapdesk from a build folder on the bundled sample workspace. With no
# display it runs under Xvfb, saves a screenshot of the main window into the
# build folder and quits after a few seconds.
set -euo pipefail

BUILD="${1:-build}"
EXE="$BUILD/bin/mapdesk"
if [ ! -x "$EXE" ]; then
  echo "run-mapdesk: no program at $EXE; build first (make run builds it)" >&2
  exit 1
fi

SAMPLES="$BUILD/share/mapdesk/samples"
if [ ! -d "$SAMPLES" ]; then
  echo "run-mapdesk: note: no sample workspace at $SAMPLES yet" >&2
fi

# Log in locally on the sample workspace without the log-in dialog. Set
# MAPDESK_AUTOLOGIN_LOCAL to another workspace folder to open that one instead.
if [ -z "${MAPDESK_AUTOLOGIN_LOCAL+x}" ] && [ -d "$SAMPLES/workspace" ]; then
  MAPDESK_AUTOLOGIN_LOCAL="$(cd "$SAMPLES/workspace" && pwd)"
  export MAPDESK_AUTOLOGIN_LOCAL
fi

# Open the sample map after start-up unless a file was named.
shift || true
ARGS=("$@")
if [ ${#ARGS[@]} -eq 0 ] && [ -f "$SAMPLES/maps/Sample Network.map" ]; then
  ARGS=("$(cd "$SAMPLES/maps" && pwd)/Sample Network.map")
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$EXE" "${ARGS[@]}"
fi

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "run-mapdesk: no display and no xvfb-run; install the xvfb package (scripts/install-deps.sh does)" >&2
  exit 1
fi

SHOT="$(cd "$BUILD" && pwd)/mapdesk-screenshot.png"
rm -f "$SHOT"
echo "run-mapdesk: no display; running under Xvfb for a few seconds"
status=0
MAPDESK_SCREENSHOT="$SHOT" MAPDESK_QUIT_AFTER_MS="${MAPDESK_QUIT_AFTER_MS:-8000}" \
  xvfb-run -a -s "-screen 0 1280x900x24" "$EXE" "${ARGS[@]}" || status=$?
if [ -f "$SHOT" ]; then
  echo "run-mapdesk: screenshot of the main window: $SHOT"
else
  echo "run-mapdesk: Mapdesk ran but saved no screenshot" >&2
fi
exit $status

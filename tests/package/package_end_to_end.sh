#!/usr/bin/env bash
# The Debian package as a user meets it: built with cpack from a build with the
# desktop files, installed with apt, and used by a new unprivileged user, the
# command-line tool (analyze, batch, a --results folder that is not there yet)
# and the window under Xvfb (a data file named at start, then Group > Open
# folder by keyboard on the folder its dialog proposes). Nothing under
# /opt/polvec may change; every result lies in the user's ~/Polvec/Results.
# The package and the user are removed afterwards.
#
# package_end_to_end.sh SOURCE_DIR WORK_DIR BUILD_TYPE [BUILD_DIR DESKTOP]
# BUILD_DIR is the build the test belongs to: configured with the desktop files
# (DESKTOP is ON) its programs are packaged as they are, else they are built
# again in WORK_DIR with them.
# Exits 77 (skipped) where it cannot run: not root, no usable apt and dpkg, no
# Xvfb or xdotool, or a polvec package already installed (a real installation
# is never replaced by a test).
set -euo pipefail

SOURCE_DIR=$1
WORK_DIR=$2
BUILD_TYPE=${3:-RelWithDebInfo}
BUILD_DIR=${4:-}
DESKTOP=${5:-OFF}
SKIP=77

skip() {
  echo "SKIPPED: $*"
  exit "$SKIP"
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() { echo "[$(($(date +%s) - START))s] $*"; }
START=$(date +%s)

[ "$(id -u)" -eq 0 ] || skip "installing the package needs root; run as root (as CI does) to include this test"
for tool in apt-get dpkg dpkg-query cpack useradd userdel setpriv flock sha256sum Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not available (./setup.sh test installs what the tests need)"
done
dpkg --audit >/dev/null 2>&1 || skip "dpkg is not usable here (dpkg --audit fails)"

# One package test at a time on a machine, and never over a real installation.
exec 9>/var/lock/polvec-package-test.lock
flock -w 900 9 || skip "another package test holds /var/lock/polvec-package-test.lock"
if dpkg-query -W -f='${Status}' polvec 2>/dev/null | grep -q installed; then
  skip "a polvec package is installed on this machine; the test does not replace it"
fi

mkdir -p "$WORK_DIR"
USER_NAME="polvec-e2e-$$"
USER_HOME="/home/$USER_NAME"
APP_PID=""
X_PID=""
INSTALLED=""
cleanup() {
  for pid in $APP_PID $X_PID; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if id "$USER_NAME" >/dev/null 2>&1; then userdel -r "$USER_NAME" >/dev/null 2>&1 || true; fi
  if [ -n "$INSTALLED" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 polvec >/dev/null || true
  fi
}
trap cleanup EXIT

if [ "$DESKTOP" = ON ] && [ -x "$BUILD_DIR/bin/polvec" ] && [ -x "$BUILD_DIR/bin/polvec-cli" ]; then
  # The build this test belongs to has the desktop files and its programs are
  # built (ctest runs after the build): it is the package's build.
  PACKAGE_BUILD=$BUILD_DIR
  step "packaging the build in $PACKAGE_BUILD"
else
  # The package's own build: the desktop files need the option at configure
  # time. Only the two programs are built (tests and benchmarks off), into a
  # folder that is kept, so that a later run builds only what changed.
  PACKAGE_BUILD="$WORK_DIR/build"
  step "configuring $PACKAGE_BUILD with -DPOLVEC_DESKTOP_INTEGRATION=ON"
  cmake -S "$SOURCE_DIR" -B "$PACKAGE_BUILD" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DPOLVEC_DESKTOP_INTEGRATION=ON \
    -DPOLVEC_BUILD_TESTS=OFF -DPOLVEC_BUILD_BENCH=OFF >"$WORK_DIR/configure.log" 2>&1 ||
    fail "configuring the package build failed: see $WORK_DIR/configure.log"
  # The test then runs alone (RUN_SERIAL): its build may take every core, and no timed test shares them with it.
  JOBS=$(nproc)
  step "building polvec and polvec-cli (-j$JOBS)"
  cmake --build "$PACKAGE_BUILD" -j"$JOBS" --target polvec polvec-cli >"$WORK_DIR/build.log" 2>&1 ||
    fail "building the package's programs failed: see $WORK_DIR/build.log"
fi
step "cpack -G DEB"
# The package and cpack's staging folder go to WORK_DIR, not into the build.
rm -rf "$WORK_DIR/cpack"
cpack -G DEB --config "$PACKAGE_BUILD/CPackConfig.cmake" -B "$WORK_DIR/cpack" >"$WORK_DIR/cpack.log" 2>&1 ||
  fail "cpack failed: see $WORK_DIR/cpack.log"
DEB=$(ls "$WORK_DIR"/cpack/polvec_*.deb)

step "apt-get install $DEB"
install_package() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$DEB" >"$WORK_DIR/apt.log" 2>&1
}
INSTALLED=yes
if ! install_package; then
  # A library the package needs may be missing from an old package list.
  apt-get update -qq >/dev/null 2>&1 || true
  install_package || fail "apt-get install of the package failed: see $WORK_DIR/apt.log"
fi
[ -x /usr/bin/polvec ] && [ -x /usr/bin/polvec-cli ] || fail "the package did not put polvec and polvec-cli on the PATH"

# Every entry of the program folder with its mode, owner, size, time of change and checksum.
listing() {
  find /opt/polvec -printf '%p %M %u:%g %s %T@\n' | sort
  find /opt/polvec -type f -exec sha256sum {} + | sort
}
listing >"$WORK_DIR/opt-before.txt"

useradd --create-home --shell /bin/bash "$USER_NAME"
# A process of the user's, started directly: setpriv and env exec, so that $! of
# one started in the background is the program itself.
AS_USER=(setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --init-groups
         env -i HOME="$USER_HOME" USER="$USER_NAME" PATH=/usr/bin:/bin LANG=C.UTF-8)
as_user() { "${AS_USER[@]}" "$@"; }
RESULTS="$USER_HOME/Polvec/Results"
[ ! -e "$USER_HOME/Polvec" ] || fail "the new user already has ~/Polvec"

# The window, first of all: started with a data file as a file manager starts it,
# then Group > Open folder by keyboard (Alt, the menu bar's last but one menu,
# its first command) and Enter in the folder dialog, which chooses the folder
# the dialog starts in.
step "the window under Xvfb as $USER_NAME"
rm -f "$WORK_DIR/display"
"${AS_USER[@]}" Xvfb -displayfd 1 -screen 0 1366x768x24 -nolisten tcp >"$WORK_DIR/display" 2>"$WORK_DIR/xvfb.log" &
X_PID=$!
for _ in $(seq 100); do [ -s "$WORK_DIR/display" ] && break; sleep 0.1; done
DISPLAY_NUMBER=$(head -n1 "$WORK_DIR/display")
[ -n "$DISPLAY_NUMBER" ] || fail "Xvfb did not start: $(cat "$WORK_DIR/xvfb.log")"
SAMPLE=$(ls /opt/polvec/Data/*.cry | head -n1)
"${AS_USER[@]}" DISPLAY=":$DISPLAY_NUMBER" polvec "$SAMPLE" >"$WORK_DIR/window.log" 2>&1 &
APP_PID=$!
wait_for() {  # wait_for SECONDS TEST...: until the test holds
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
has_distance_file() { compgen -G "$RESULTS/*.DNorm.Polvec.txt" >/dev/null; }
wait_for 60 has_distance_file || fail "the window did not write the data file's distance file into ~/Polvec/Results"
window_shown() { as_user DISPLAY=":$DISPLAY_NUMBER" xdotool search --onlyvisible --name 'Polvec' >/dev/null 2>&1; }
wait_for 30 window_shown || fail "the window did not appear"
# Without a window manager the keys go where the focus is put.
WINDOW=$(as_user DISPLAY=":$DISPLAY_NUMBER" xdotool search --onlyvisible --name 'Polvec' | head -n1)
as_user DISPLAY=":$DISPLAY_NUMBER" xdotool windowfocus --sync "$WINDOW"
keys() { as_user DISPLAY=":$DISPLAY_NUMBER" xdotool key --delay 300 "$@"; }
keys alt Left Left Down Return
sleep 2
keys Return
# The run's folder: the group folder's name and the date.
group_finished() {
  GROUP_RUN=$(compgen -G "$RESULTS/Data *" | head -n1) || return 1
  [ -s "$GROUP_RUN/summary.csv" ] && [ -s "$GROUP_RUN/summary.xlsx" ] && [ -s "$GROUP_RUN/group.json" ]
}
wait_for 120 group_finished || fail "Group > Open folder on ~/Polvec/Data wrote no results in ~/Polvec/Results ($(ls "$RESULTS"))"
stop() {  # stop PID: ends one of the test's own processes and waits for it
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
stop "$APP_PID"
APP_PID=""
stop "$X_PID"
X_PID=""
for sample in /opt/polvec/Data/*.cry; do
  [ -f "$USER_HOME/Polvec/Data/$(basename "$sample")" ] || fail "the user's new Data lacks the sample $(basename "$sample")"
done
SAMPLES=$(ls /opt/polvec/Data/*.cry | wc -l)
DISTANCES=$(ls "$GROUP_RUN"/*.DNorm.Polvec.txt | wc -l)
[ "$DISTANCES" -eq "$SAMPLES" ] || fail "the group run analysed $DISTANCES of $SAMPLES subjects"

step "polvec-cli as $USER_NAME"
as_user polvec-cli analyze "$USER_HOME/Polvec/Data/$(basename "$SAMPLE")" --format rtf --output "$RESULTS/report.rtf" ||
  fail "polvec-cli analyze failed"
head -c 6 "$RESULTS/report.rtf" | grep -q '{\\rtf1' || fail "polvec-cli analyze wrote no RTF report"
as_user polvec-cli batch "$USER_HOME/Polvec/Data" --out "$RESULTS/batch" >/dev/null || fail "polvec-cli batch failed"
[ -s "$RESULTS/batch/summary.csv" ] || fail "polvec-cli batch wrote no summary.csv"
BATCHED=$(ls "$RESULTS"/batch/*.DNorm.Polvec.txt | wc -l)
[ "$BATCHED" -eq "$SAMPLES" ] || fail "polvec-cli batch analysed $BATCHED of $SAMPLES subjects"
as_user polvec-cli random --seed 3 --results "$RESULTS/new/folder" >/dev/null || fail "polvec-cli random --results into a new folder failed"
[ -s "$RESULTS/new/folder/Random.DNorm.Polvec.txt" ] || fail "polvec-cli random wrote no distance file into the new --results folder"
# The default Results of the CLI is the user's too.
as_user polvec-cli random --seed 4 >/dev/null || fail "polvec-cli random failed"
[ -s "$RESULTS/Random.DNorm.Polvec.txt" ] || fail "polvec-cli random wrote no distance file into ~/Polvec/Results"

listing >"$WORK_DIR/opt-after.txt"
diff -u "$WORK_DIR/opt-before.txt" "$WORK_DIR/opt-after.txt" || fail "the program folder /opt/polvec changed"
OWNED=$(find "$USER_HOME/Polvec" ! -user "$USER_NAME" | wc -l)
[ "$OWNED" -eq 0 ] || fail "files under ~/Polvec that the user does not own: $(find "$USER_HOME/Polvec" ! -user "$USER_NAME")"

step "removing the package and the user"
trap - EXIT
cleanup
INSTALLED=""
[ ! -e /opt/polvec ] && [ ! -e /usr/bin/polvec ] || fail "apt-get purge left /opt/polvec or /usr/bin/polvec"
! id "$USER_NAME" >/dev/null 2>&1 && [ ! -e "$USER_HOME" ] || fail "the user $USER_NAME could not be removed"
step "passed: $SAMPLES subjects in the window's group run and in polvec-cli batch, /opt/polvec unchanged ($(wc -l <"$WORK_DIR/opt-before.txt") lines of listing)"

#!/usr/bin/env bash
# An installed tree plays on its own: `cmake --install` into a temporary prefix, the prefix moved to
# another folder (so no path known at build time reaches it), the game started headless on the farm
# from a third folder, with the player's folders in a throw-away home.
#   installed-game.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "installed-game: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix="$work/prefix"

for file in bin/pigfarm share/pigfarm/scenes/build.json share/pigfarm/input/mapping.json \
  share/pigfarm/Resources/Translation_Key.txt share/applications/pigfarm.desktop \
  share/man/man6/pigfarm.6.gz share/doc/pigfarm/copyright share/doc/pigfarm/changelog.gz; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 32 48 64 128 256 512; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/pigfarm.png" ] || fail "no ${size}x${size} icon"
done
ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null || fail "no metainfo"
# The generated content goes with the hand-made one; notes for developers do not.
ls "$prefix"/share/pigfarm/audio/*/*.wav >/dev/null 2>&1 || ls "$prefix"/share/pigfarm/audio/*.wav >/dev/null 2>&1 ||
  fail "no generated sounds in share/pigfarm/audio"
if find "$prefix/share/pigfarm" -name '*.md' | grep -q .; then fail "developer notes installed in share/pigfarm"; fi

mkdir -p "$work/elsewhere" "$work/home"
play() {
  (cd "$work/elsewhere" && env -u PIGFARM_CONTENT -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" \
    XDG_STATE_HOME="$work/state" ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/pigfarm" "$@")
}

play --headless --verbose --scene Game --seconds 3 --events "$work/events.jsonl" 2>"$work/stderr" ||
  fail "the installed game failed: $(cat "$work/stderr")"
grep -qF "content from $prefix/share/pigfarm (installed)" "$work/stderr" ||
  fail "the installed game did not use its own content: $(head -n 3 "$work/stderr")"
grep -q '"type":"scene","name":"Game"' "$work/events.jsonl" || fail "no Game scene in the events"
grep -q '"type":"day","number":1' "$work/events.jsonl" || fail "the first day was not set up"
grep -q '"type":"sound"' "$work/events.jsonl" || fail "no sound played"
grep -q '"type":"quit"' "$work/events.jsonl" || fail "the run did not end"
if grep -q '"level":"warning"' "$work/events.jsonl"; then
  fail "warnings in the run: $(grep '"level":"warning"' "$work/events.jsonl" | head -n 3)"
fi
# The player's files: the log of the last run in the state folder, settings in ~/.config.
grep -qF "content from $prefix/share/pigfarm" "$work/state/pigfarm/last-run.log" || fail "no last-run.log in XDG_STATE_HOME"
[ -d "$work/home/.config/pigfarm" ] || fail "no settings folder in ~/.config/pigfarm"

# The installed content passes its own check.
play --check-content >"$work/check" 2>&1 || fail "--check-content on the installed tree: $(cat "$work/check")"

# Without its content the installed game says where it looked, and never falls back to the source tree.
mv "$prefix/share/pigfarm" "$prefix/share/elsewhere"
if play --headless --seconds 1 2>"$work/stderr"; then fail "ran without content"; fi
grep -qF "$prefix/share/pigfarm (installed)" "$work/stderr" || fail "the error does not name the folder: $(cat "$work/stderr")"
if grep -q "(build tree)" "$work/stderr"; then fail "the installed game looked in the build tree"; fi
echo "installed-game: the installed tree plays from $prefix"

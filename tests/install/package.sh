#!/usr/bin/env bash
# The Debian package of a build tree: made with CPack (gzip, for speed), its files and dependencies
# read back with dpkg-deb, and lintian (when installed) reporting no error.
#   package.sh BUILD_DIR
# Exits 77 (skipped) when cpack's DEB generator or dpkg-deb is missing.
set -euo pipefail
build="$1"
command -v dpkg-deb >/dev/null || { echo "package: dpkg-deb is not installed (Debian package dpkg)"; exit 77; }
command -v dpkg-shlibdeps >/dev/null || { echo "package: dpkg-shlibdeps is not installed (Debian package dpkg-dev)"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
deb="$(ls "$work"/pigfarm_*_amd64.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || fail "no pigfarm_<version>_amd64.deb in $(ls "$work")"

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$work/contents"
for file in ./usr/bin/pigfarm ./usr/share/pigfarm/scenes/Game.json ./usr/share/pigfarm/input/mapping.json \
  ./usr/share/applications/pigfarm.desktop ./usr/share/icons/hicolor/512x512/apps/pigfarm.png \
  ./usr/share/icons/hicolor/16x16/apps/pigfarm.png ./usr/share/man/man6/pigfarm.6.gz \
  ./usr/share/doc/pigfarm/copyright ./usr/share/doc/pigfarm/changelog.gz; do
  grep -qxF "$file" "$work/contents" || fail "$file is not in the package"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' "$work/contents" || fail "no metainfo in the package"
grep -q '^\./usr/share/pigfarm/audio/.*\.wav$' "$work/contents" || fail "no generated sounds in the package"
if dpkg-deb --contents "$deb" | grep -v ' root/root '; then fail "files not owned by root"; fi

depends="$(dpkg-deb -f "$deb" Depends)"
for package in fonts-wqy-microhei libsdl2-2.0-0 libopenal1 libepoxy0 libbullet libfontconfig1 libgl1; do
  case "$depends" in *"$package"*) ;; *) fail "Depends lacks $package: $depends" ;; esac
done

if command -v lintian >/dev/null; then
  # A test build keeps the program in bin/; scripts/package puts it in /usr/games as Debian wants.
  lintian --fail-on error --suppress-tags package-section-games-but-contains-no-game "$deb" >"$work/lintian" 2>&1 ||
    fail "lintian reports errors: $(cat "$work/lintian")"
  grep -v '^running with root' "$work/lintian" || true
else
  echo "package: lintian is not installed; the package was not linted"
fi
echo "package: $(basename "$deb") holds $(wc -l <"$work/contents") entries"

#!/usr/bin/env bash
# Builds the Debian package of the program (BUILD_DIR, default build/:
# mototyou_<version>_<arch>.deb) and checks it: the menu entry with
# desktop-file-validate, the AppStream metadata with appstreamcli, and that
# the program, the entry, the metadata and every icon are in the package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
deb=$(ls -t "$build"/mototyou_*.deb | head -n 1)

# Check the files as the package holds them.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
id=jp.minasel.Mototyou
desktop-file-validate "$unpacked/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$id.metainfo.xml"
for path in usr/bin/mototyou usr/bin/mototyou-window usr/share/icons/hicolor/scalable/apps/$id.svg \
            usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
  [ -e "$unpacked/$path" ] || { echo "missing from the package: $path" >&2; exit 1; }
done
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
echo "Package: $deb"

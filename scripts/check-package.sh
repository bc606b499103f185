#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack and checks it: the files a user needs
# are in it, its dependencies were computed from the binaries, and lintian finds no error.
#   scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
out="$build/package"
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/kitemail_*.deb)
echo "package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/kitemail ./usr/bin/kitemail-check \
         ./usr/share/applications/kitemail.desktop \
         ./usr/share/metainfo/kitemail.metainfo.xml \
         ./usr/share/icons/hicolor/16x16/apps/kitemail.png \
         ./usr/share/icons/hicolor/48x48/apps/kitemail.png \
         ./usr/share/icons/hicolor/256x256/apps/kitemail.png \
         ./usr/share/icons/hicolor/scalable/apps/kitemail.svg \
         ./usr/share/man/man1/kitemail.1.gz ./usr/share/man/man1/kitemail-check.1.gz \
         ./usr/share/doc/kitemail/copyright; do
  grep -qxF "$f" <<<"$contents" || { echo "missing from the package: $f"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6multimedia6 libssl3 libasound2; do
  grep -q "$lib" <<<"$depends" || { echo "dependency not computed: $lib"; exit 1; }
done
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# Errors fail the check; warnings are shown.
lintian --no-tag-display-limit "$deb" | tee "$out/lintian.log" || true
if grep -q '^E:' "$out/lintian.log"; then
  echo "lintian found errors"
  exit 1
fi
echo "package checked"

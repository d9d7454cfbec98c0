#!/usr/bin/env bash
# The Android app's manifest, resources and assets packaged with Debian's aapt against Android's framework
# resources (android-framework-res), and what `aapt dump badging` reads from the package checked: the package
# and its version, the SDK levels, the launcher activity, landscape, the permission, the icon. Without the
# NDK and the Java build the package has no code; this checks what the launcher and the store read.
#
#   tests/android/package.sh ROOT ASSETS ANDROID_INPUTS WORK   # build/assets, build/android; WORK: made afresh
set -euo pipefail
ROOT="$1" ASSETS="$2" INPUTS="$3" WORK="$4"
FRAMEWORK=/usr/share/android-framework-res/framework-res.apk
APP="$ROOT/android/app"
rm -rf "$WORK" && mkdir -p "$WORK"

# What Gradle puts into the manifest, from app/build.gradle.
gradle_value() { sed -n "s/^ *$1 \"\{0,1\}\([^\"]*\)\"\{0,1\}$/\1/p" "$APP/build.gradle" | head -1; }
id="$(gradle_value applicationId)" min="$(gradle_value minSdk)" target="$(gradle_value targetSdk)"
code="$(gradle_value versionCode)" name="$(gradle_value versionName)"
sed "s|<manifest |<manifest package=\"$id\" |" "$APP/src/main/AndroidManifest.xml" >"$WORK/AndroidManifest.xml"

aapt package -f -M "$WORK/AndroidManifest.xml" -S "$APP/src/main/res" -S "$INPUTS/res" --auto-add-overlay \
  -A "$ASSETS" -I "$FRAMEWORK" --min-sdk-version "$min" --target-sdk-version "$target" \
  --version-code "$code" --version-name "$name" -F "$WORK/app.apk"
(cd "$INPUTS" && aapt add "$WORK/app.apk" assets/asset-list.txt >/dev/null)
aapt dump badging "$WORK/app.apk" >"$WORK/badging.txt"

failed=0
# expect LINE: badging has that line; expect_start TEXT: a line that starts so.
expect() {
  if ! grep -qxF -- "$1" "$WORK/badging.txt"; then
    echo "aapt dump badging lacks the line: $1"
    failed=1
  fi
}
expect_start() {
  if ! cut -c1-${#1} "$WORK/badging.txt" | grep -qxF -- "$1"; then
    echo "aapt dump badging has no line starting: $1"
    failed=1
  fi
}
expect_start "package: name='$id' versionCode='$code' versionName='$name' "
expect "sdkVersion:'$min'"
expect "targetSdkVersion:'$target'"
expect "uses-permission: name='android.permission.INTERNET'"
expect "launchable-activity: name='$id.GameActivity'  label='' icon=''"
expect "  uses-feature: name='android.hardware.screen.landscape'"
expect "  uses-implied-feature: name='android.hardware.screen.landscape' reason='one or more activities have specified a landscape orientation'"
expect "application-icon-65534:'res/mipmap-anydpi-v26/ic_launcher.xml'"
expect "densities: '160' '240' '320' '480' '640' '65534'"
aapt list "$WORK/app.apk" >"$WORK/files.txt"
# The square icons for launchers before Android 8, one a density, and the adaptive icon's foreground.
for density in mdpi hdpi xhdpi xxhdpi xxxhdpi; do
  for icon in ic_launcher ic_launcher_foreground; do
    grep -qxF "res/mipmap-$density-v4/$icon.png" "$WORK/files.txt" || {
      echo "no res/mipmap-$density-v4/$icon.png in the package"; failed=1; }
  done
done
# Every listed asset is in the package, under assets/.
missing="$(tail -n +2 "$INPUTS/assets/asset-list.txt" | sed 's|^|assets/|' | grep -vxF -f "$WORK/files.txt" || true)"
if [[ -n "$missing" ]]; then echo "not in the package: $missing"; failed=1; fi
grep -qxF assets/asset-list.txt "$WORK/files.txt" || { echo "no assets/asset-list.txt in the package"; failed=1; }
if ((failed)); then
  echo "--- aapt dump badging:"; cat "$WORK/badging.txt"
  exit 1
fi
echo "packaged: $(wc -l <"$WORK/files.txt") files; badging as expected"

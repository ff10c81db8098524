#!/usr/bin/env bash
# Checks the Debian package that `make package` built in the given build folder:
# its control fields, that it holds exactly the stripped program, the manual page,
# the guide with its documents, the copyright file, the changelog and (built with
# GDAL) the OGR driver plugin and the GDAL module, and that it installs into a
# scratch root, runs there (the program loads its GDAL module from there, GDAL
# the plugin) and is removed again without leaving a file behind.
#   tools/check_package.sh build/package
set -euo pipefail

build=${1:?usage: check_package.sh BUILD_FOLDER}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/dcw2dmf_${version}_$(dpkg --print-architecture).deb
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check_package: $*" >&2
  exit 1
}

[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
[ -f "$deb" ] || fail "$deb not found"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = dcw2dmf ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Maintainer)" = "the dcw2dmf developers" ] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "no Description"
for library in libc6 libstdc++6; do
  field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$library" \
    || fail "Depends '$(field Depends)' lacks $library"
done

# Exactly these files, owned by root, and nothing else.
dpkg-deb --contents "$deb" > "$scratch/contents"
expected=("./usr/bin/dcw2dmf" "./usr/share/man/man1/dcw2dmf.1.gz"
          "./usr/share/doc/dcw2dmf/README.md" "./usr/share/doc/dcw2dmf/copyright"
          "./usr/share/doc/dcw2dmf/changelog.gz")
for document in "$source_dir"/docs/*.md; do
  expected+=("./usr/share/doc/dcw2dmf/docs/$(basename "$document")")
done
for picture in "$source_dir"/docs/pictures/*.png; do
  expected+=("./usr/share/doc/dcw2dmf/docs/pictures/$(basename "$picture")")
done
# A build with GDAL also holds the OGR driver plugin, in GDAL's plugin folder,
# and the GDAL module, in the program's own library folder; the module links
# GDAL, so the package depends on it.
plugin_dir=$(sed -n 's/^DCW_GDAL_PLUGIN_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
module_dir=$(sed -n 's/^DCW_GDAL_MODULE_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ -n "$plugin_dir" ]; then
  case $plugin_dir in /*) ;; *) plugin_dir=/usr/$plugin_dir ;; esac
  expected+=(".$plugin_dir/ogr_DCWMAP.so")
fi
if [ -n "$module_dir" ]; then
  case $module_dir in /*) ;; *) module_dir=/usr/$module_dir ;; esac
  expected+=(".$module_dir/dcw2dmf_gdal.so")
  field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -q '^libgdal' \
    || fail "Depends '$(field Depends)' lacks libgdal"
fi
awk '$1 !~ /^d/ {print $6}' "$scratch/contents" | sort > "$scratch/files"
printf '%s\n' "${expected[@]}" | sort > "$scratch/expected"
diff -u "$scratch/expected" "$scratch/files" || fail "the package holds other files than these"
awk '$2 != "root/root" {bad = 1; print} END {exit bad}' "$scratch/contents" \
  || fail "entries not owned by root"

# The program is stripped; the manual page and the guide are ours, unchanged.
dpkg-deb --extract "$deb" "$scratch/extracted"
program=$scratch/extracted/usr/bin/dcw2dmf
if readelf --section-headers "$program" | grep -Eq '\.(debug_|symtab)'; then
  fail "the program is not stripped"
fi
zcat "$scratch/extracted/usr/share/man/man1/dcw2dmf.1.gz" | cmp - "$source_dir/docs/dcw2dmf.1" \
  || fail "the manual page differs from docs/dcw2dmf.1"
cmp "$scratch/extracted/usr/share/doc/dcw2dmf/README.md" "$source_dir/README.md" \
  || fail "the guide differs from README.md"
for document in "$source_dir"/docs/*.md; do
  cmp "$scratch/extracted/usr/share/doc/dcw2dmf/docs/$(basename "$document")" "$document" \
    || fail "docs/$(basename "$document") differs from the repository's"
done
# The copyright file is machine-readable (the format's first line, a licence for
# every file) and holds the licence of LICENSE; the changelog is ours, made with
# gzip -9 -n (no name, no time stamp), and its newest entry is this version.
doc=$scratch/extracted/usr/share/doc/dcw2dmf
head -n 1 "$doc/copyright" \
  | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file does not begin with the machine-readable format's line"
grep -qx 'Files: \*' "$doc/copyright" || fail "the copyright file has no paragraph for every file"
grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file names no Expat (MIT) licence"
grep -qF "$(sed -n 5p "$source_dir/LICENSE")" "$doc/copyright" \
  || fail "the copyright file does not hold the licence of LICENSE"
cmp "$doc/copyright" "$source_dir/packaging/copyright" \
  || fail "the copyright file differs from packaging/copyright"
zcat "$doc/changelog.gz" | cmp - "$source_dir/packaging/changelog" \
  || fail "changelog.gz is not packaging/changelog"
gzip -9 -n -c "$source_dir/packaging/changelog" | cmp - "$doc/changelog.gz" \
  || fail "changelog.gz was not made with gzip -9 -n"
zcat "$doc/changelog.gz" > "$scratch/changelog"
changed=$(dpkg-parsechangelog -l "$scratch/changelog" --show-field Version 2> "$scratch/changelog.err") \
  || fail "the changelog does not parse: $(cat "$scratch/changelog.err")"
[ ! -s "$scratch/changelog.err" ] || fail "the changelog has faults: $(cat "$scratch/changelog.err")"
[ "$changed" = "$version" ] || fail "the changelog's newest entry is $changed, not $version"
grep -q "^\.TH DCW2DMF 1 [^ ]* \"dcw2dmf $version\"" "$source_dir/docs/dcw2dmf.1" \
  || fail "the manual page's title line does not name version $version"
manual_status=0
"$source_dir/tools/check_manual_page.sh" "$source_dir/docs/dcw2dmf.1" || manual_status=$?
[ "$manual_status" = 0 ] || [ "$manual_status" = 77 ] || fail "the manual page does not format cleanly"

# Installed into a scratch root with its own package database, the program runs
# (no terminal: it says so and exits with status 2; --version answers with the
# package's version); removed, nothing is left.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root() {
  # The scratch database knows none of the system's packages, hence --force-depends.
  dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@" \
    > "$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg $* failed"; }
}
dpkg_root --install "$deb"
dpkg --root="$root" --status dcw2dmf | grep -qx 'Status: install ok installed' \
  || fail "the package is not installed in the scratch root"
status=0
timeout 10 "$root/usr/bin/dcw2dmf" < /dev/null > "$scratch/out" 2> "$scratch/err" || status=$?
[ "$status" = 2 ] || fail "the installed program exited with status $status, not 2"
[ "$(cat "$scratch/err")" = "dcw2dmf: standard input and output must be a terminal" ] \
  || fail "the installed program said '$(cat "$scratch/err")'"
[ ! -s "$scratch/out" ] || fail "the installed program wrote to standard output"
said=$(timeout 10 "$root/usr/bin/dcw2dmf" --version < /dev/null) \
  || fail "the installed program's --version did not exit with status 0"
[ "$said" = "dcw2dmf $version" ] || fail "the installed program's --version said '$said'"
# The installed program loads its installed GDAL module (import --help is answered
# by the module); the module is stripped and not executable, as the plugin.
if [ -n "$module_dir" ]; then
  module=$root$module_dir/dcw2dmf_gdal.so
  [ "$(stat -c %a "$module")" = 644 ] || fail "the GDAL module's mode is $(stat -c %a "$module"), not 644"
  if readelf --section-headers "$module" | grep -Eq '\.(debug_|symtab)'; then
    fail "the GDAL module is not stripped"
  fi
  timeout 10 "$root/usr/bin/dcw2dmf" import --help < /dev/null > "$scratch/out" 2> "$scratch/err" \
    || fail "the installed program's import --help failed: $(cat "$scratch/err")"
  grep -q '^Usage: dcw2dmf import' "$scratch/out" \
    || fail "the installed program's import --help said '$(head -n 1 "$scratch/out")'"
  if readelf --dynamic "$root/usr/bin/dcw2dmf" | grep -q 'NEEDED.*libgdal'; then
    fail "the installed program links GDAL itself"
  fi
fi
if [ -n "$plugin_dir" ]; then
  plugin=$root$plugin_dir/ogr_DCWMAP.so
  [ "$(stat -c %a "$plugin")" = 644 ] || fail "the plugin's mode is $(stat -c %a "$plugin"), not 644"
  if readelf --section-headers "$plugin" | grep -Eq '\.(debug_|symtab)'; then
    fail "the plugin is not stripped"
  fi
  if command -v ogrinfo > /dev/null; then
    GDAL_DRIVER_PATH=$root$plugin_dir ogrinfo --formats | grep -q '^  DCWMAP -vector- (ro)' \
      || fail "GDAL does not load the installed plugin"
  fi
fi
dpkg_root --purge dcw2dmf
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" \
  -not -path "$root/var/lib/dpkg" -not -path "$root/var/lib/dpkg/*")
[ -z "$left" ] || fail "left behind after removal: $left"

echo "check_package: $(basename "$deb") is sound"

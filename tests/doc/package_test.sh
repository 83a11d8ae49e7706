#!/usr/bin/env bash
# The Debian package, made as `make deb` makes it and unpacked under a
# temporary root: its files, its control fields, the installed programs,
# manual pages and completion. usage: package_test.sh BUILD-DIR SOURCE-DIR
# Exits with 77 (a skip) when dpkg-deb is missing.
set -u
build=$1
source=$2
if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "skipped: dpkg-deb is not installed (it comes with dpkg on Debian and Ubuntu)"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# Made apart from build/, so that a `make deb` running meanwhile is not disturbed.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
debs=("$work"/out/rk570_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no single rk570_*.deb: ${debs[*]}"; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
architecture=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "rk570_${version}_${architecture}.deb" ] ||
  { echo "named $(basename "$deb"), not rk570_${version}_${architecture}.deb"; exit 1; }
[ "$architecture" = "$(dpkg --print-architecture)" ] || { echo "architecture $architecture"; exit 1; }
[ "$(dpkg-deb -f "$deb" Section)" = hamradio ] || { echo "section $(dpkg-deb -f "$deb" Section)"; exit 1; }

root=$work/root
dpkg-deb -x "$deb" "$root" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for file in usr/bin/rk570 usr/bin/rk570-sim; do
  [ -x "$root/$file" ] || fail "no /$file"
done
for file in usr/share/man/man1/rk570.1.gz usr/share/man/man1/rk570-sim.1.gz \
  usr/share/doc/rk570/changelog.gz usr/share/doc/rk570/copyright \
  usr/share/bash-completion/completions/rk570; do
  [ -f "$root/$file" ] || fail "no /$file"
done
# Nothing outside /usr, and no page uncompressed beside the compressed ones.
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "outside /usr: $outside"
plain=$(cd "$root" && find usr/share/man -type f ! -name '*.gz')
[ -z "$plain" ] || fail "uncompressed pages: $plain"

# The installed programs run, and say the package's version.
said=$("$root/usr/bin/rk570" --version) || fail "the installed rk570 does not run"
[ "$said" = "rk570 $version" ] || fail "rk570 --version says \"$said\", the package is $version"
"$root/usr/bin/rk570-sim" --help >/dev/null || fail "the installed rk570-sim does not run"

# The changelog's latest entry is this version.
gzip -dc "$root/usr/share/doc/rk570/changelog.gz" >"$work/changelog" || fail "changelog.gz is not gzip"
if command -v dpkg-parsechangelog >/dev/null 2>&1; then
  logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
  [ "$logged" = "$version" ] || fail "the changelog's latest version is $logged, the package's $version"
fi
cmp -s "$work/changelog" "$source/doc/changelog" || fail "changelog.gz is not doc/changelog"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/rk570/copyright" || fail "the copyright file is not in the machine-readable format"

# Each shared library the programs use is named in Depends, through the
# package that holds it.
depends=$(dpkg-deb -f "$deb" Depends)
for library in $(ldd "$root/usr/bin/rk570" "$root/usr/bin/rk570-sim" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u); do
  real=$(readlink -f "$library")
  owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null || dpkg -S "$library" 2>/dev/null)
  owner=${owner%%:*}
  [ -n "$owner" ] || continue  # a library no package holds (a developer's own build)
  [[ ", $depends" == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
    fail "Depends ($depends) lacks $owner, which holds $library"
done

# The pages as man shows them, with every warning groff has.
for page in rk570 rk570-sim; do
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man -l $page.1.gz: $out"
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" | cmp -s - "$source/doc/$page.1" ||
    fail "$page.1.gz is not doc/$page.1"
done

# The installed completion, in a bash that reads no start-up file and is not
# interactive, with the installed rk570 first on the path.
completed=$(env -i PATH="$root/usr/bin:/usr/bin:/bin" bash --norc --noprofile -c '
  source "$1" || exit 1
  COMP_WORDS=(rk570 ex) COMP_CWORD=1 COMP_LINE="rk570 ex" COMP_POINT=8
  function=$(complete -p rk570 | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
  "$function" rk570 ex rk570
  printf "%s\n" "${COMPREPLY[@]}"' bash "$root/usr/share/bash-completion/completions/rk570")
[ "$completed" = export ] || fail "rk570 ex completes to \"$completed\", not export"

# Where lintian is installed (CI has it), it finds no error and no warning.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v '^running with root privileges' "$work/lintian.log")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures faults in the package"
  exit 1
fi
echo "package $(basename "$deb"): every check passed"

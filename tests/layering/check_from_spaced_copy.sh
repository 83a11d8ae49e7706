#!/bin/sh
# A new developer's first `make test` from a clone whose path has blanks and
# a long name: the tree's files are copied there, make's configure step runs,
# and so do the layer tests of that build.
#   check_from_spaced_copy.sh SOURCE_DIR
# Exits 77 (skipped) where the source is not a git work tree.
set -u
source=$1
git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
  echo "skipped: $source is not a git work tree"
  exit 77
}
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
clone="$root/a clone with blanks/of the rk570 programming tool as a new developer names it"
mkdir -p "$clone" || exit 1
# What a clone holds: the tracked files and the new ones not yet committed.
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 cp --parents -t "$clone") || exit 1
cd "$clone" || exit 1
make build/build.ninja >configure.log 2>&1 || {
  cat configure.log
  echo "make could not configure in: $clone"
  exit 1
}
ctest --test-dir build -R '^LayerIncludes\.' --output-on-failure || {
  echo "the layer tests fail in: $clone"
  exit 1
}

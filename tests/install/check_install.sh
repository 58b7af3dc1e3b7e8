#!/usr/bin/env bash
# The installed game, as a launcher finds it:
#   check_install.sh prefix BUILD_DIR   `cmake --install` into a scratch prefix whose
#                                       path needs quoting, not on PATH
#   check_install.sh deb PACKAGE.deb    the package's contents, and `dpkg -x` into a
#                                       scratch root
# Either way: the binary, the desktop entry (valid, its Exec the binary's absolute
# path, which starts the game from anywhere) and every icon.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The program a desktop entry's Exec value starts: its string escapes undone,
# then its quoting (a quoted argument takes \" \` \$ \\ as escapes).
exec_program() {
  local value=$1 unescaped="" out="" i c
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if [ "$c" = '\' ]; then
      i=$((i + 1))
      case ${value:i:1} in
        s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; '\') c='\' ;;
        *) fail "unknown string escape in Exec: \\${value:i:1}" ;;
      esac
    fi
    unescaped+=$c
  done
  if [ "${unescaped:0:1}" != '"' ]; then
    case $unescaped in *' '*) fail "unquoted space in Exec: $unescaped" ;; esac
    printf '%s' "${unescaped//%%/%}"
    return
  fi
  for ((i = 1; i < ${#unescaped}; i++)); do
    c=${unescaped:i:1}
    if [ "$c" = '\' ]; then
      i=$((i + 1))
      c=${unescaped:i:1}
    elif [ "$c" = '"' ]; then
      [ $((i + 1)) -eq ${#unescaped} ] || fail "text after the quoted program in Exec"
      printf '%s' "${out//%%/%}"
      return
    fi
    out+=$c
  done
  fail "unterminated quote in Exec: $unescaped"
}

# check_tree ROOT PREFIX: the files under ROOT, installed for PREFIX.
check_tree() {
  local root=$1 prefix=$2
  local binary="$root/bin/taldrift" entry="$root/share/applications/taldrift.desktop"
  [ -x "$binary" ] || fail "no executable $binary"
  [ -f "$entry" ] || fail "no desktop entry $entry"
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
  grep -qx 'Icon=taldrift' "$entry" || fail "the entry does not name the icon taldrift"
  local program
  program=$(exec_program "$(sed -n 's/^Exec=//p' "$entry")")
  [ "$program" = "$prefix/bin/taldrift" ] || fail "Exec starts '$program', not $prefix/bin/taldrift"

  local size
  for size in 16 22 24 32 48 64 128 256; do
    local icon="$root/share/icons/hicolor/${size}x${size}/apps/taldrift.png"
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon: $(file -b "$icon")"
  done
  local svg="$root/share/icons/hicolor/scalable/apps/taldrift.svg"
  grep -q '<svg ' "$svg" || fail "no scalable icon $svg"

  # The teacher's checker and the script driver, each with its manual page,
  # run from where they are installed.
  local tool
  for tool in taldrift-check taldrift-replay; do
    [ -x "$root/bin/$tool" ] || fail "no executable $root/bin/$tool"
    (cd / && "$root/bin/$tool" --help | grep -q "^usage: $tool") || fail "$tool --help"
    local page="$root/share/man/man1/$tool.1"
    [ -f "$page" ] || fail "no manual page $page"
    grep -q "^\.TH $(echo "$tool" | tr a-z A-Z) 1 " "$page" || fail "$page has no .TH line"
  done
  echo "installed: binary, desktop entry (Exec=$program), icons 16..256 and scalable," \
    "taldrift-check and taldrift-replay with their manual pages"
}

# The program the entry names starts the game from an unrelated folder with the
# prefix's bin/ off PATH: with no display it says how to run it.
check_starts() {
  (cd / && PATH=/usr/bin:/bin "$here/no_display.sh" "$1")
}

case "${1:-}" in
  prefix)
    prefix="$work/a prefix \$HOME (\"quoted\") 100%"
    cmake --install "$2" --prefix "$prefix" >/dev/null
    check_tree "$prefix" "$prefix"
    check_starts "$(exec_program "$(sed -n 's/^Exec=//p' "$prefix/share/applications/taldrift.desktop")")"
    ;;
  deb)
    deb=$2
    [ "$(dpkg-deb -f "$deb" Package)" = taldrift ] || fail "package name"
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
      [[ ", $depends," == *", $lib "* ]] || fail "Depends lacks $lib: $depends"
    done
    # Only the game's files, all under /usr.
    stray=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -vx '\./' || true)
    [ -z "$stray" ] || fail "files outside /usr: $stray"
    echo "package: $(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')"
    echo "depends: $depends"
    dpkg -x "$deb" "$work/root"
    check_tree "$work/root/usr" /usr
    check_starts "$work/root/usr/bin/taldrift"
    ;;
  *)
    echo "usage: $0 prefix BUILD_DIR | deb PACKAGE.deb" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# check_install.sh BUILD_DIR: installs the library from a build tree to a temporary prefix, checks
# that it exports only names of namespace qor, then builds the examples outside the tree three
# ways (find_package, pkg-config, add_subdirectory) and runs each one's scripted check from a
# folder that is none of the builds'. Fails at the first step that fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
examples=(hello:hello list:list_dialog languages:languages)

echo "-- install to a temporary prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in lib/libqor.a include/qor/qor.h lib/cmake/qor/qorConfig.cmake \
  lib/cmake/qor/qorConfigVersion.cmake lib/cmake/qor/qorScriptTest.cmake \
  lib/cmake/qor/qorScriptCheck.cmake lib/pkgconfig/qor.pc bin/qor-mkfont bin/qor-calibrate \
  share/qor/fonts/SYSTEM96.FNT share/qor/fonts/SYSTEM64.FNT share/qor/fonts/SYSTEM72.FNT; do
  [[ -e $prefix/$f ]] || { echo "not installed: $f"; exit 1; }
done

echo "-- every name the library defines is in namespace qor"
# Defined, external symbols only; the compiler's own (typeinfo and vtables of qor classes and of
# built-in types, guard variables, DWARF references) and the standard library's instantiations
# are left out.
strays=$(nm -C --defined-only --extern-only "$prefix/lib/libqor.a" |
  awk 'NF >= 3 { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
  grep -v -E '^(qor::|((typeinfo|typeinfo name|vtable|VTT|guard variable|construction vtable) for|(non-)?virtual thunk to) qor::|std::|__gnu_cxx::|DW\.ref\.|operator (new|delete))' |
  grep -v -E '^(void|bool|char|int|unsigned|long|[a-z_:]+ )?std::' |
  grep -v -E '^typeinfo( name)? for ([ *&(),]|void|bool|char|signed|unsigned|short|int|long|float|double|const)+$' |
  sort -u || true)
if [[ -n $strays ]]; then
  echo "names outside namespace qor:"; echo "$strays"; exit 1
fi

# The three ways of building the examples.
echo "-- examples with find_package(qor)"
cmake -S "$top/examples" -B "$work/package" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/package" -j "$(nproc)" >/dev/null

echo "-- examples with pkg-config"
mkdir -p "$work/pkgconfig"
flags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs qor)
for entry in "${examples[@]}"; do
  folder=${entry%%:*} program=${entry##*:}
  # shellcheck disable=SC2086
  g++ -std=c++20 -O1 -o "$work/pkgconfig/$program" "$top/examples/$folder/main.cpp" $flags
done

echo "-- examples with add_subdirectory"
mkdir -p "$work/outer"
cat >"$work/outer/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(outer CXX)
add_subdirectory("$top" qor)
add_subdirectory("$top/examples" examples)
CMAKE
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$work/outer" -B "$work/subdir" -G Ninja "${launcher[@]}" >/dev/null
cmake --build "$work/subdir" -j "$(nproc)" >/dev/null

echo "-- scripted checks, run from another folder"
mkdir -p "$work/run"
cd "$work/run"
check() {  # check WAY PROGRAM FOLDER
  local out="$work/run/$1-$2.dump" err="$work/run/$1-$2.err"
  if ! "$3/$2" -headless "-script=$top/examples/$4/check.script" "-dump=$out" MOUSE=ELO \
    >/dev/null 2>"$err"; then
    echo "$1: $2 failed:"; cat "$err"; exit 1
  fi
  if [[ -s $err ]]; then echo "$1: $2 complained:"; cat "$err"; exit 1; fi
  diff -u "$top/examples/$4/expected.dump" "$out" || { echo "$1: $2's dump differs"; exit 1; }
  echo "$1: $2 ok"
}
for entry in "${examples[@]}"; do
  folder=${entry%%:*} program=${entry##*:}
  # Installed programs take the installed fonts.
  QOR_FONT_PATH=$prefix/share/qor/fonts check package "$program" "$work/package/$folder" "$folder"
  QOR_FONT_PATH=$prefix/share/qor/fonts check pkg-config "$program" "$work/pkgconfig" "$folder"
  check add_subdirectory "$program" "$work/subdir/examples/$folder" "$folder"
done

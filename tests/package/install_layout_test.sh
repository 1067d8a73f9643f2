#!/bin/sh
# Installs korvelin with cmake --install under a prefix with a space in it, as any prefix may be, and checks the tree.
# Usage: install_layout_test.sh CMAKE BUILD_DIR CONFIG SCRATCH_DIR PNG_ASSET
set -eu
cmake=$1 build=$2 config=$3 scratch=$4 png_asset=$5

rm -rf "$scratch"
prefix="$scratch/my games/usr"
"$cmake" --install "$build" --config "$config" --prefix "$prefix" >/dev/null
sh "$(dirname "$0")/check_layout.sh" "" "$prefix" "$png_asset"

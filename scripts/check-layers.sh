#!/usr/bin/env bash
# Fails when a module's sources include a header of a module of the same or a higher layer.
# Each LAYER argument names the modules of one layer, lowest first (CMakeLists.txt passes
# its OMBRIX_LAYERS).
#
#   scripts/check-layers.sh SOURCE_DIR LAYER...
set -euo pipefail
root=$1
shift

declare -A layerOf
index=0
for layer in "$@"; do
  for module in $layer; do
    layerOf[$module]=$index
  done
  index=$((index + 1))
done

cd "$root"
status=0
for dir in src/*/; do
  module=$(basename "$dir")
  if [[ -z "${layerOf[$module]+set}" ]]; then
    echo "src/$module has no layer: add it to OMBRIX_LAYERS in CMakeLists.txt"
    status=1
  fi
done

violations=$(
grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' src |
while IFS= read -r line; do
  file=${line%%:*}
  header=${line#*\"}
  header=${header%%\"*}
  module=${file#src/}
  module=${module%%/*}
  target=${header%%/*}
  [[ "$target" == "$module" || -z "${layerOf[$target]+set}" || -z "${layerOf[$module]+set}" ]] && continue
  if (( layerOf[$target] >= layerOf[$module] )); then
    echo "layer violation: $file includes $header (a module of its own or a higher layer)"
  fi
done | sort -u)
if [[ -n "$violations" ]]; then
  echo "$violations"
  status=1
fi
if (( status == 0 )); then
  echo "layers kept"
fi
exit "$status"

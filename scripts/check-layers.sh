#!/usr/bin/env bash
# Fails when a module's sources include a header of a module of the same or a higher layer.
# Each LAYER argument names the modules of one layer, lowest first (CMakeLists.txt passes
# its OMBRIX_LAYERS). ALLOWED lists the includes that still break the order, one
# "source-file header" a line; an entry that no longer occurs fails too, so the list only
# shrinks.
#
#   scripts/check-layers.sh SOURCE_DIR ALLOWED LAYER...
set -euo pipefail
root=$1
allowed=$2
shift 2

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

found=$(mktemp)
expected=$(mktemp)
trap 'rm -f "$found" "$expected"' EXIT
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
    echo "$file $header"
  fi
done | sort -u > "$found"
grep -vE '^[[:space:]]*(#|$)' "$allowed" | sort -u > "$expected" || true

while IFS= read -r entry; do
  echo "layer violation: ${entry% *} includes ${entry#* } (a module of its own or a higher layer)"
  status=1
done < <(comm -23 "$found" "$expected")
while IFS= read -r entry; do
  echo "no longer included, remove it from $(basename "$allowed"): $entry"
  status=1
done < <(comm -13 "$found" "$expected")
if (( status == 0 )); then
  echo "layers kept: $(wc -l < "$expected") allowed exceptions left"
fi
exit "$status"

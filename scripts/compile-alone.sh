#!/usr/bin/env bash
# Compiler launcher of the "<test>_alone" targets: compiles one source for its errors only
# (-fsyntax-only writes no object), then leaves an empty object file so that the build
# counts the source as checked until it or a header it includes changes. The precompiled
# header that the sources share is compiled for real.
#
#   compile-alone.sh COMPILER ARGUMENTS... -o OBJECT ...
set -euo pipefail
object=""
previous=""
for argument in "$@"; do
  [ "$previous" = "-o" ] && object=$argument
  [ "$argument" = "c++-header" ] && exec "$@"
  previous=$argument
done
"$@" -fsyntax-only
[ -z "$object" ] || : > "$object"

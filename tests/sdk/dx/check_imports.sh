#!/bin/sh
# Fails when any program given imports a Direct3D library: only the
# Direct3D programs may depend on it.
#   check_imports.sh <objdump> <program>...
objdump=$1
shift
status=0
for program in "$@"; do
  found=$("$objdump" -p "$program" | grep -i 'DLL Name: d3d')
  if [ -n "$found" ]; then
    echo "FAILED: $program imports $found"
    status=1
  else
    echo "ok: $program imports no Direct3D library"
  fi
done
exit $status

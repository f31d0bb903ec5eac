#!/usr/bin/env bash
# Fails when a file outside the folders allowed to use Qt includes a Qt header. Allowed: platform/qt/,
# drawing_window/widgets/, the dialogs/ and wizard/ folders of components and ordering,
# shell_common/, layout_shell/, schematic_editor/, apps/, tests/ and bench/.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
bad=$(grep -rlE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>"]*)[>"]' \
        --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' \
        platform layout_document drawing_window components netlist_export ordering schematic_document fuzz 2>/dev/null |
      grep -vE '^(platform/qt/|drawing_window/widgets/|(components|ordering)/(dialogs|wizard)/)')
if [ -n "$bad" ]; then
  echo "Qt headers included outside the folders that may use Qt:"
  echo "$bad"
  exit 1
fi
echo "Qt includes: only where allowed"

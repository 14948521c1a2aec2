#!/usr/bin/env bash
# Renders every picture of the generated resource tree into one PNG for review, and a preview of a few
# screens composed from them beside it (<out>_screens.png).
# Usage: scripts/contact_sheet.sh [resource-dir] [out.png] [extra options, e.g. --only REGEX --cell 200]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
res="${1:-$root/build/resources}"
out="${2:-$root/build/contact_sheet.png}"
shift 2 || shift $# || true
key="$(sed -n 's/^NAILSPA_SCRAMBLE_KEY:STRING=//p' "$(dirname "$res")/CMakeCache.txt" 2>/dev/null || true)"
/usr/bin/python3 "$root/assets/contact_sheet.py" --root "$res" --key "${key:-0x5A}" --out "$out" "$@"
exec /usr/bin/python3 "$root/assets/screens_preview.py" --root "$res" --key "${key:-0x5A}" --out "${out%.png}_screens.png"

#!/usr/bin/env bash
# The committed screen, prop and rider templates are what their generators in tools/ write: a template
# edited by hand (and lost at the next run of its generator) fails here. Usage: generated_content.sh REPO
set -euo pipefail
repo="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/resources/ui" "$out/resources/menus" "$out/resources/props"
python3 "$repo/tools/gen_menus.py" --out "$out"
python3 "$repo/tools/gen_hud.py" --out "$out/resources/ui"
python3 "$repo/tools/gen_props.py" --out "$out"
python3 "$repo/tools/gen_rider.py" --out "$out"
status=0
while IFS= read -r -d '' f; do
  rel="${f#"$out"/}"
  if ! cmp -s "$f" "$repo/assets/$rel"; then
    echo "assets/$rel differs from what its generator writes" >&2
    status=1
  fi
done < <(find "$out" -type f -print0)
exit $status

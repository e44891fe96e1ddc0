#!/usr/bin/env bash
# Compares z31 grid's splines in tension with GMT's blockmedian + surface on
# one simulated hour of survey: the same readings (from z31 export), region
# and cell, tension 0.25. Prints the RMS and largest difference over the nodes
# z31 keeps (those within its blanking distance of a reading) and both wall
# times. A check by hand, not part of ./test.sh; GMT is never needed to build
# or test the program.
#
#   scripts/compare-gmt.sh [Z31]      # Z31 defaults to build/tools/z31
#
# Exits 0 with "gmt not found: skipped" when GMT is not installed. KEEP=1 keeps
# the work folder (its path is the mktemp one) for a closer look. POSITIONS
# (default 3600, an hour), AREA (the simulator's --area, metres) and CELL
# (z31 grid's --cell; default its own) make other surveys:
#   POSITIONS=28800 AREA=1000 CELL=1 scripts/compare-gmt.sh
set -euo pipefail
if ! command -v gmt >/dev/null 2>&1; then
    echo "gmt not found: skipped"
    exit 0
fi
cd "$(dirname "$0")/.."

z31=${1:-build/tools/z31}
if [ ! -x "$z31" ]; then
    echo "compare-gmt: no z31 at $z31 (build first)" >&2
    exit 1
fi
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export ZANDOR31_HOME=$work/home

now() { date +%s.%N; }
since() { awk -v from="$1" -v to="$(now)" 'BEGIN { printf "%.2f", to - from }'; }

# The antenna where the default settings' offsets say it is, so the lines
# lie 1 m apart as walked.
"$z31" sim --write "$work/hour.T31" --positions "${POSITIONS:-3600}" ${AREA:+--area "$AREA"} --seed 1 --antenna-offset -0.3:0 >/dev/null
"$z31" export "$work/hour.T31" --channel conductivity --no-battery --out "$work/hour.csv" >/dev/null
# easting northing conductivity of the placed readings, the columns found by their names.
awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
         $col["positioned"] == 1 { print $col["easting"], $col["northing"], $col["conductivity"] }' \
    "$work/hour.csv" >"$work/points.xyz"

start=$(now)
# Timed writing a binary raster, as GMT's netCDF is; the nodes as text come after.
"$z31" grid "$work/hour.T31" --method surface --tension 0.25 ${CELL:+--cell "$CELL"} --out "$work/z31.tif" >"$work/z31.txt"
z31_seconds=$(since "$start")
gdal_translate -q -of XYZ "$work/z31.tif" "$work/z31.xyz"

read -r west east south north < <(awk '/^region:/ { print $3, $5, $7, $9 }' "$work/z31.txt")
cell=$(awk '/^nodes:/ { print $6 }' "$work/z31.txt")
blank=$(awk '/^blank:/ { print $2 }' "$work/z31.txt")
iterations=$(awk -F'after ' '/^method:/ { split($2, a, " "); print a[1] }' "$work/z31.txt")
region="-R$west/$east/$south/$north"

start=$(now)
# In the work folder, where GMT leaves its gmt.history.
(
    cd "$work"
    gmt blockmedian points.xyz "$region" -I"$cell" >blocks.xyz
    gmt surface blocks.xyz "$region" -I"$cell" -T0.25 -Ggmt.nc 2>gmt.err || { cat gmt.err >&2; exit 1; }
    gmt grd2xyz gmt.nc >gmt.xyz
)
gmt_seconds=$(since "$start")

python3 - "$work/z31.xyz" "$work/gmt.xyz" "$west" "$south" "$cell" <<'EOF'
import math, sys
z31_path, gmt_path, west, south, cell = sys.argv[1], sys.argv[2], *map(float, sys.argv[3:])
def nodes(path):
    out = {}
    with open(path) as f:
        for line in f:
            x, y, v = map(float, line.split()[:3])
            if math.isfinite(v) and v != -99999.0:  # z31's no-data value
                out[(round((x - west) / cell), round((y - south) / cell))] = v
    return out
ours, theirs = nodes(z31_path), nodes(gmt_path)
common = [k for k in ours if k in theirs]
diffs = [ours[k] - theirs[k] for k in common]
values = [theirs[k] for k in common]
mean = sum(values) / len(values)
spread = math.sqrt(sum((v - mean) ** 2 for v in values) / len(values))
rms = math.sqrt(sum(d * d for d in diffs) / len(diffs))
worst = max(abs(d) for d in diffs)
print(f"nodes compared {len(common)} (z31 keeps {len(ours)}, gmt gives {len(theirs)})")
span = max(values) - min(values)
print(f"values: mean {mean:.3f} mS/m, standard deviation {spread:.3f} mS/m, range {span:.3f} mS/m")
print(f"difference z31 - gmt: RMS {rms:.4f} mS/m ({100 * rms / span:.2f} % of the range), largest {worst:.4f} mS/m")
EOF
printf '%-28s %s\n' "region" "$west/$east/$south/$north" "cell (m)" "$cell" "blanking distance (m)" "$blank" \
    "z31 iterations" "$iterations" "z31 grid wall time (s)" "$z31_seconds" \
    "gmt blockmedian+surface (s)" "$gmt_seconds"
if [ -n "${KEEP:-}" ]; then echo "work folder: $work"; fi

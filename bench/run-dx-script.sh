#!/usr/bin/env bash
# The Direct3D scene benchmark's scene as a script program run by runtimedx
# (bench/dx-script: OnRefresh moves the 100 sprites) beside the plain
# Direct3D 9 program drawing the same scene (dx_scene_bench --plain), in one
# run, under Wine's 64-bit loader on a private Xvfb display with the software
# renderer the tests use. Prints both frame rates, their ratio (goal >= 0.9)
# and what the script's OnRefresh costs a frame.
#
#   bench/run-dx-script.sh
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "${BASH_SOURCE[0]}" "$@"
fi
build_bench Mivoka
build_bench runtimedx
build_bench dx_scene_bench
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

project="$BUILD_DIR/bench/dx-script"
rm -rf "$project"
cp -r "$SRC_DIR/bench/dx-script" "$project"
/usr/lib/wine/wine64 "$BUILD_DIR/ide/shell/Mivoka.exe" /build "$(winpath "$project/dxscene.mvk")" /silent >/dev/null
built="$project/release/Release"
[[ -f "$built/dxscene.exe" ]] || { echo "the script program was not built" >&2; exit 1; }
/usr/lib/wine/wine64 "$BUILD_DIR/bench/dx_scene_bench.exe" --mesh-file "$(winpath "$built/tube.x")" >/dev/null

plain=$(/usr/lib/wine/wine64 "$BUILD_DIR/bench/dx_scene_bench.exe" --plain 300 | tr -d '\r')
/usr/lib/wine/wine64 "$(winpath "$built/dxscene.exe")" 2> >(grep -av '^ALSA lib' >&2) || true
[[ -f "$built/bench.txt" ]] || { echo "the script program wrote no figures" >&2; exit 1; }

python3 - "$built/bench.txt" "$plain" <<'PY'
import base64, re, sys
# The script's saved lines are Base64 with its own padding.
lines = [base64.b64decode(l.rstrip('=') + '=' * (-len(l.rstrip('=')) % 4)).decode()
         for l in open(sys.argv[1]).read().split()]
figures = dict(l.split(' ', 1) for l in lines if ' ' in l)
if lines[-1] != 'done':
    sys.exit('the script program stopped: ' + lines[-1])
frames = int(figures['frames'])
script_fps = frames / float(figures['best'])
m = re.search(r'plain ([0-9.]+) frames/s', sys.argv[2])
if not m:
    sys.exit('no plain figure: ' + sys.argv[2])
plain_fps = float(m.group(1))
print('scene of the Direct3D scene benchmark, 800 x 600, best of 3 rounds of %d frames' % frames)
print('  script (runtimedx)  %8.1f frames/s' % script_fps)
print('  plain Direct3D 9    %8.1f frames/s' % plain_fps)
print('  ratio               %8.3f (script / plain, goal >= 0.9)' % (script_fps / plain_fps))
print('  OnRefresh moving 100 sprites: %.3f ms a frame' % (float(figures['script']) * 1000))
PY

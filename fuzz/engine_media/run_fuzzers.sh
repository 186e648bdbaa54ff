#!/usr/bin/env bash
# Builds the media fuzz targets (fuzz preset), seeds a corpus for each with small inputs made
# here, and runs every target for the given number of seconds (default 120), five at a time.
# Crashes land in build-fuzz/fuzz-findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-120}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 8 --target fuzz_plist fuzz_sprite_sheet fuzz_bmfont fuzz_particle_def fuzz_png
root=build-fuzz/corpus
mkdir -p "$root"/{plist,sprite_sheet,bmfont,particle_def,png}

sheet='<plist version="1.0"><dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>a.png</string></dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{1,2},{30,40}}</string><key>offset</key><string>{3,-4}</string><key>sourceSize</key><string>{768,1280}</string><key>rotated</key><true/></dict></dict></dict></plist>'
sheet0='<plist version="1.0"><dict><key>frames</key><dict><key>b.png</key><dict><key>x</key><real>1</real><key>y</key><real>2</real><key>width</key><real>3</real><key>height</key><real>4</real><key>offsetX</key><real>0.5</real><key>offsetY</key><real>0</real><key>originalWidth</key><integer>-8</integer><key>originalHeight</key><integer>8</integer></dict></dict></dict></plist>'
particle='<plist version="1.0"><dict><key>maxParticles</key><integer>40</integer><key>duration</key><real>0.3</real><key>emitterType</key><integer>1</integer><key>particleLifespan</key><real>0.8</real><key>gravityy</key><real>-300</real><key>maxRadius</key><real>120</real><key>blendFuncSource</key><integer>770</integer><key>textureFileName</key><string>p.png</string><key>textureImageData</key><data>aGVsbG8=</data><key>rotationIsDir</key><true/></dict></plist>'
misc='<plist><array><string>x &amp; y</string><date>2024-01-01T00:00:00Z</date><data>AAEC</data><false/><integer>-3</integer><real>1e-3</real><dict/></array></plist>'
printf '%s' "$sheet" > "$root/plist/sheet2"; printf '%s' "$sheet0" > "$root/plist/sheet0"
printf '%s' "$misc" > "$root/plist/misc"; printf '%s' "$particle" > "$root/plist/particle"
cp "$root/plist/sheet2" "$root/plist/sheet0" "$root/sprite_sheet/"
cp "$root/plist/particle" "$root/particle_def/"
printf 'info face="f" size=32 padding=1,2,3,4\ncommon lineHeight=36 base=29 scaleW=64 scaleH=64 pages=1\npage id=0 file="f.png"\nchars count=2\nchar id=65 x=1 y=2 width=10 height=12 xoffset=-1 yoffset=3 xadvance=11 page=0\nchar id=32 x=0 y=0 width=0 height=0 xadvance=8 page=0\nkernings count=1\nkerning first=65 second=32 amount=-2\n' > "$root/bmfont/font"
python3 - "$root/png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(w, h, ctype, depth, raw, extra=b""):
    ihdr = struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
out = sys.argv[1]
open(out + "/rgba", "wb").write(png(2, 2, 6, 8, b"\0" + bytes(range(8)) + b"\1" + bytes(range(8, 16))))
open(out + "/palette", "wb").write(png(2, 1, 3, 8, b"\0\0\1", chunk(b"PLTE", bytes(6)) + chunk(b"tRNS", b"\0")))
open(out + "/grey16", "wb").write(png(1, 2, 0, 16, b"\0\1\2\0\3\4"))
PY

pids=()
for target in plist sprite_sheet bmfont particle_def png; do
  findings=build-fuzz/fuzz-findings/$target
  mkdir -p "$findings"
  dict=()
  [ "$target" != bmfont ] && [ "$target" != png ] && dict=(-dict=fuzz/engine_media/plist.dict)
  build-fuzz/bin/fuzz_$target "$root/$target" "${dict[@]}" -max_total_time="$seconds" -max_len=8192 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$findings/log.txt" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in plist sprite_sheet bmfont particle_def png; do
  echo "== $target: $(grep -E 'stat::number_of_executed_units' build-fuzz/fuzz-findings/$target/log.txt || echo 'see log')"
done
exit $status

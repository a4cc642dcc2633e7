#!/usr/bin/env bash
# Times what the user waits for at the start: from exec of
#   PROGRAM --data DATA --month YYYY-MM --account 現金
# to the ledger list's pixels settling at the X server (the window shown with
# 現金's lines painted). Starts its own Xvfb; a first start finds where the
# window opens, then seven starts poll the list's region from exec on. Prints
# each run and the median in milliseconds.
# Usage: bench/start_paint.sh PROGRAM DATA_FOLDER YYYY-MM [DISPLAY_NUMBER]
# Compare a month of a few hundred lines with a 50,000-line one on the same
# machine load: the difference is what the books' size costs at the start.
set -u
B=$1 D=$2 M=$3 DISP=:${4:-96}
Xvfb "$DISP" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
XP=$!
AP=""
trap '[ -n "$AP" ] && kill $AP 2>/dev/null; kill $XP 2>/dev/null' EXIT
sleep 1
kill -0 $XP 2>/dev/null || { echo "Xvfb could not start on $DISP (is the display taken?)"; exit 1; }
export DISPLAY=$DISP

# Where the window opens (always the same place on a screen without a window manager).
"$B" --data "$D" --month "$M" --account 現金 >/dev/null 2>&1 &
AP=$!
main=""
for i in $(seq 1 300); do
  main=$(xdotool search --onlyvisible --name '^総勘定元帳$' 2>/dev/null | head -1)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || { echo "the ledger window did not open"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
kill $AP 2>/dev/null
wait $AP 2>/dev/null
AP=""
# The window is 935 px tall at full size; the list's rows start 100 px down.
top=$((HEIGHT - 935))
{ [ $top -ge 0 ] && [ $top -lt 60 ]; } || top=0
region="$((X + 22)),$((Y + top + 100)),1050,340"

ms=()
for i in 1 2 3 4 5 6 7; do
  sleep 0.5
  v=$(python3 - "$region" "$B" "$D" "$M" <<'EOF'
# Starts the program and polls the region until it has not changed for 1.5 s:
# prints the time of its last change after exec.
import ctypes, hashlib, subprocess, sys, time
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage = None
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]
d = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(d)
region = tuple(int(v) for v in sys.argv[1].split(","))
def grab():
    img = ctypes.cast(x11.XGetImage(d, root, *region, 0xFFFFFFFF, 2), ctypes.POINTER(XImage)).contents
    return hashlib.md5(ctypes.string_at(img.data, img.bytes_per_line * img.height)).hexdigest()
last = grab()
t0 = time.perf_counter()
p = subprocess.Popen([sys.argv[2], "--data", sys.argv[3], "--month", sys.argv[4], "--account", "現金"],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
last_change = None
while True:
    h = grab()
    now = time.perf_counter()
    if h != last:
        last, last_change = h, now
    if last_change is not None and now - last_change > 1.5:
        break
    if now - t0 > 60:
        break
p.kill()
p.wait()
print(f"{(last_change - t0) * 1000:.1f}" if last_change else "none")
EOF
)
  ms+=("${v:-9999}")
  echo "run $i: ${v:-none} ms"
done
echo "median: $(printf '%s\n' "${ms[@]}" | sort -n | sed -n 4p) ms"

#!/usr/bin/env python3
"""The console kiosk in a virtual machine: boots Debian's kernel in QEMU with a small initramfs
(busybox, the screen and input modules, qordemo with the libraries it loads and its fonts), runs
`qordemo -kiosk` on the virtio-gpu screen without any display server, drives it through QMP
(screen dumps, taps of the virtual tablet, keys) and compares every captured screen with the
headless program's picture, pixel for pixel.

vm_test.py BUILD_DIR [--only NAME...] [--jobs N]
Prints one line per check and `N passed, N failed`; exits 1 when a check failed.
"""

import argparse
import concurrent.futures
import json
import lzma
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))

# Every wait says what it waited for when it runs out.
BOOT_TIMEOUT = 150        # QEMU start to the program's first frame, TCG at a high load
SCREEN_TIMEOUT = 60       # a tap to the picture it brings
POWEROFF_TIMEOUT = 60     # Esc to the machine's end
QMP_TIMEOUT = 20          # one QMP command

MODULES = ["virtio_pci", "virtio_gpu", "virtio_input", "evdev", "uinput"]
DRM_LIBRARIES = ["libdrm.so.2", "libinput.so.10", "libudev.so.1"]
ABS_MAX = 32767           # the virtual tablet's axis range


def log(text):
    print(text, flush=True)


class Failure(Exception):
    pass


def run(cmd, timeout, what, **kw):
    try:
        return subprocess.run(cmd, check=True, timeout=timeout, capture_output=True, text=True, **kw)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what}: no answer within {timeout} s ({' '.join(cmd)})")
    except subprocess.CalledProcessError as e:
        raise Failure(f"{what}: {' '.join(cmd)} failed ({e.returncode}): {e.stderr.strip()[-400:]}")


# ---- pictures -----------------------------------------------------------------------------

def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit PNG: palette, RGB or RGBA."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is not a PNG")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    if depth != 8 or interlace or colour not in (2, 3, 6):
        raise Failure(f"{path}: a PNG kind this test does not read")
    bpp = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if colour == 3:
            rows.append(b"".join(palette[3 * v:3 * v + 3] for v in line))
        elif colour == 6:
            rows.append(bytes(v for i, v in enumerate(line) if i % 4 != 3))
        else:
            rows.append(bytes(line))
    return width, height, rows


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure(f"{path}: not a binary 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def on_black(picture, width, height):
    """The picture centred on a black screen of width x height (whole factor 1)."""
    pw, ph, rows = picture
    left, top = (width - pw) // 2, (height - ph) // 2
    black = bytes(width * 3)
    out = [black] * height
    for y in range(ph):
        out[top + y] = bytes(left * 3) + rows[y] + bytes((width - pw - left) * 3)
    return width, height, out


def difference(a, b):
    """None when equal, else a short description."""
    if a[:2] != b[:2]:
        return f"sizes differ: {a[0]}x{a[1]} against {b[0]}x{b[1]}"
    if a[2] == b[2]:
        return None
    count, first = 0, None
    for y, (ra, rb) in enumerate(zip(a[2], b[2])):
        if ra == rb:
            continue
        for x in range(a[0]):
            if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3]:
                count += 1
                first = first or (x, y)
    return None if count == 0 else f"{count} pixels differ, the first at {first}"


# ---- the guest ----------------------------------------------------------------------------

INIT = r"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for m in $(cat /modules.list); do insmod /modules/$m.ko || echo "qor-vm: cannot load $m"; done
n=0
while [ ! -e /dev/dri/card0 ] || [ ! -e /sys/class/input/event1 ]; do
  n=$((n + 1)); [ $n -gt 200 ] && { echo "qor-vm: no screen or input device"; poweroff -f; }
  sleep 0.05
done
if [ "$QOR_VM_TOUCH" = 1 ]; then
  for ev in /sys/class/input/event*; do
    grep -q Tablet $ev/device/name && tablet=/dev/input/${ev##*/}
  done
  /touch_relay $tablet > /relay.log 2>&1 &
  n=0
  until grep -q ready /relay.log; do
    n=$((n + 1)); [ $n -gt 200 ] && { cat /relay.log; echo "qor-vm: no touch relay"; poweroff -f; }
    sleep 0.05
  done
fi
# No udev daemon runs here: the input devices get the ID_INPUT tags udev would give them, which
# libinput needs.
mkdir -p /run/udev/data
for ev in /sys/class/input/event*; do
  abs=$(cat $ev/device/capabilities/abs)
  prop=$(cat $ev/device/properties)
  tags="E:ID_INPUT=1"
  if [ "$abs" = 0 ]; then
    tags="$tags\nE:ID_INPUT_KEY=1\nE:ID_INPUT_KEYBOARD=1"
  elif [ $((0x$prop & 2)) != 0 ]; then  # INPUT_PROP_DIRECT: a touch screen
    tags="$tags\nE:ID_INPUT_TOUCHSCREEN=1"
  else
    tags="$tags\nE:ID_INPUT_MOUSE=1"
  fi
  printf "$tags\n" > /run/udev/data/c$(cat $ev/dev)
done
export QOR_FONT_PATH=/qor HOME=/
# The program once for each argument list; "++" separates them.
run() {
  echo "qor-vm: run $*"
  /peak_rss /qor/qordemo "$@"
  echo "qor-vm: exit $?"
}
set -- "$@" ++
args=""
for a in "$@"; do
  if [ "$a" = "++" ]; then
    eval run $args
    args=""
  else
    args="$args '$a'"
  fi
done
poweroff -f
"""


def module_order(modules_dir, wanted):
    """The .ko files of `wanted` and what they depend on, each after its dependencies."""
    files = {}
    for root, _, names in os.walk(modules_dir):
        for name in names:
            if name.endswith(".ko"):
                files[name[:-3].replace("-", "_")] = os.path.join(root, name)
    order, seen = [], set()

    def visit(name):
        name = name.replace("-", "_")
        if name in seen:
            return
        seen.add(name)
        if name not in files:
            return  # built into the kernel
        m = re.search(rb"depends=([^\0]*)\0", open(files[name], "rb").read())
        for dep in (m.group(1).decode().split(",") if m and m.group(1) else []):
            visit(dep)
        order.append(name)

    for name in wanted:
        visit(name)
    return [(name, files[name]) for name in order]


def library_closure(paths):
    """Every shared library the programs and libraries in `paths` load, with the loader."""
    found, todo = set(), list(paths)
    while todo:
        path = todo.pop()
        out = run(["ldd", path], 30, "ldd").stdout
        for line in out.splitlines():
            m = re.search(r"(/\S+) \(0x", line)
            if m and m.group(1) not in found:
                found.add(m.group(1))
                todo.append(m.group(1))
    return sorted(found)


def system_library(name):
    for d in ("/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu"):
        if os.path.exists(os.path.join(d, name)):
            return os.path.join(d, name)
    raise Failure(f"{name} is not installed (scripts/setup.sh installs it)")


def kernel(work):
    """vmlinuz and the modules folder of Debian's current kernel package, fetched once."""
    depends = run(["apt-cache", "depends", "linux-image-amd64"], 60, "finding Debian's kernel").stdout
    m = re.search(r"Depends: (linux-image-\S+-amd64)", depends)
    if not m:
        raise Failure("apt-cache names no linux-image-*-amd64 for linux-image-amd64")
    package = m.group(1)
    folder = os.path.join(work, package)
    boot = os.path.join(folder, "boot")
    if not os.path.isdir(boot):
        download = os.path.join(work, "download")
        shutil.rmtree(download, ignore_errors=True)
        os.makedirs(download)
        run(["apt-get", "download", package], 300, f"downloading {package}", cwd=download)
        deb = [f for f in os.listdir(download) if f.endswith(".deb")][0]
        run(["dpkg-deb", "-x", os.path.join(download, deb), folder + ".part"], 120, "unpacking the kernel")
        os.rename(folder + ".part", folder)
        shutil.rmtree(download)
    vmlinuz = [f for f in os.listdir(boot) if f.startswith("vmlinuz-")][0]
    version = vmlinuz[len("vmlinuz-"):]
    return uncompressed(os.path.join(boot, vmlinuz)), os.path.join(folder, "lib", "modules", version)


def uncompressed(vmlinuz):
    """The kernel as an ELF file that QEMU starts at its PVH entry: under TCG the guest spends
    some 5 s unpacking the compressed one. The compressed one when it holds no xz stream."""
    vmlinux = vmlinuz.replace("vmlinuz-", "vmlinux-")
    if os.path.exists(vmlinux):
        return vmlinux
    data = open(vmlinuz, "rb").read()
    at = data.find(b"\xfd7zXZ\x00")
    if at < 0:
        return vmlinuz
    try:
        elf = lzma.LZMADecompressor().decompress(data[at:])
    except lzma.LZMAError:
        return vmlinuz
    if elf[:4] != b"\x7fELF":
        return vmlinuz
    with open(vmlinux + ".part", "wb") as f:
        f.write(elf)
    os.rename(vmlinux + ".part", vmlinux)
    return vmlinux


# SDL2's KMS/DRM driver and what it loads: EGL through glvnd, Mesa's GBM and its software
# renderer. Only for --measure-sdl.
SDL_LIBRARIES = ["libSDL2-2.0.so.0", "libEGL.so.1", "libEGL_mesa.so.0", "libgbm.so.1", "libGL.so.1",
                 "libGLESv2.so.2"]
SDL_FILES = ["/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so", "/usr/share/glvnd/egl_vendor.d"]


def build_initramfs(build, work, modules_dir, extra_libraries=(), extra_files=(), name="initramfs"):
    for stale in os.listdir(work):  # left by a run that was stopped
        if stale.startswith("root."):
            shutil.rmtree(os.path.join(work, stale), ignore_errors=True)
    root = tempfile.mkdtemp(dir=work, prefix="root.")
    try:
        for d in ("bin", "proc", "sys", "dev", "run", "tmp", "qor", "modules", "lib64",
                  "lib/x86_64-linux-gnu", "usr/share"):
            os.makedirs(os.path.join(root, d), exist_ok=True)
        busybox = shutil.which("busybox") or "/bin/busybox"
        shutil.copy(busybox, os.path.join(root, "bin", "busybox"))
        with open(os.path.join(root, "init"), "w") as f:
            f.write(INIT)
        os.chmod(os.path.join(root, "init"), 0o755)
        program = os.path.join(build, "qordemo")
        # Without its debugging sections: the guest unpacks every byte of the image.
        run(["strip", "--strip-debug", "-o", os.path.join(root, "qor", "qordemo"), program], 60,
            "copying qordemo")
        for font in ("SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"):
            shutil.copy(os.path.join(build, font), os.path.join(root, "qor", font))
        with open(os.path.join(root, "qor", "shift.cal"), "w") as f:
            f.write(CALIBRATION_FILE)
        libraries = [system_library(n) for n in list(DRM_LIBRARIES) + list(extra_libraries)]
        loaded = [f for f in extra_files if f.endswith(".so")]
        for lib in library_closure([program] + libraries + loaded) + libraries:
            base = os.path.basename(lib)
            dest = os.path.join(root, "lib64" if base.startswith("ld-linux") else "lib/x86_64-linux-gnu", base)
            shutil.copy(lib, dest)
        for path in extra_files:
            dest = root + path
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            (shutil.copytree if os.path.isdir(path) else shutil.copy)(path, dest)
        if os.path.isdir("/usr/share/libinput"):
            shutil.copytree("/usr/share/libinput", os.path.join(root, "usr/share/libinput"))
        for tool in ("touch_relay", "peak_rss"):
            run(["gcc", "-static", "-O2", "-o", os.path.join(root, tool),
                 os.path.join(HERE, tool + ".c")], 120, f"building {tool}")
        names = []
        for module, path in module_order(modules_dir, MODULES):
            shutil.copy(path, os.path.join(root, "modules", module + ".ko"))
            names.append(module)
        with open(os.path.join(root, "modules.list"), "w") as f:
            f.write("\n".join(names) + "\n")
        image = os.path.join(work, name + ".cpio")
        listing = subprocess.run(["find", "."], cwd=root, capture_output=True, check=True).stdout
        with open(image, "wb") as out:
            subprocess.run(["cpio", "-o", "-H", "newc", "--quiet"], cwd=root, input=listing,
                           stdout=out, check=True, timeout=120)
        return image
    finally:
        shutil.rmtree(root, ignore_errors=True)


# ---- QEMU and QMP -------------------------------------------------------------------------

class MACHINE:
    def __init__(self, work, vmlinuz, initrd, args, size, touch=False, name="vm", sdl=False):
        self.serial = os.path.join(work, name + ".serial")
        self.sock_path = os.path.join(work, name + ".qmp")
        for p in (self.serial, self.sock_path):
            if os.path.exists(p):
                os.unlink(p)
        # no_timer_check: a host under load makes the guest's timer look broken to the kernel's
        # early check, which then panics.
        append = "console=ttyS0 panic=-1 loglevel=4 no_timer_check"
        if touch:
            append += " QOR_VM_TOUCH=1"
        if sdl:
            append += " SDL_VIDEODRIVER=kmsdrm"
        append += " -- " + " ".join(args)
        cmd = ["qemu-system-x86_64", "-accel", "tcg", "-m", "1536" if sdl else "512", "-smp", "1",
               "-kernel", vmlinuz, "-initrd", initrd, "-append", append,
               "-display", "none", "-vga", "none",
               "-device", f"virtio-gpu-pci,xres={size[0]},yres={size[1]}",
               "-device", "virtio-tablet-pci",
               "-serial", "file:" + self.serial, "-monitor", "none",
               "-qmp", f"unix:{self.sock_path},server=on,wait=off", "-no-reboot"]
        self.started = time.monotonic()
        self.process = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.size = size
        self.sock = None
        self.buffer = b""
        self.dump = os.path.join(work, name + ".ppm")
        deadline = time.monotonic() + QMP_TIMEOUT
        while self.sock is None:
            if self.process.poll() is not None:
                raise Failure("QEMU ended at once: " + self.process.stderr.read().decode()[-400:])
            try:
                s = socket.socket(socket.AF_UNIX)
                s.connect(self.sock_path)
                self.sock = s
            except OSError:
                if time.monotonic() > deadline:
                    raise Failure(f"QEMU's QMP socket did not open within {QMP_TIMEOUT} s")
                time.sleep(0.05)
        self.sock.settimeout(QMP_TIMEOUT)
        self.receive()  # the greeting
        self.command("qmp_capabilities")

    def receive(self):
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                message = json.loads(line)
                if "event" not in message:
                    return message
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                raise Failure(f"QEMU did not answer a QMP command within {QMP_TIMEOUT} s")
            if not chunk:
                raise Failure("QEMU closed its QMP socket" + self.explain())
            self.buffer += chunk

    def command(self, name, **arguments):
        message = {"execute": name}
        if arguments:
            message["arguments"] = arguments
        try:
            self.sock.sendall(json.dumps(message).encode() + b"\n")
            return self.receive()
        except OSError as e:
            ended = self.process.poll()
            raise Failure(f"QMP {name}: {e}" + (f"; QEMU has ended ({ended})" if ended is not None else "")
                          + self.explain())

    def serial_text(self):
        try:
            return open(self.serial, errors="replace").read()
        except OSError:
            return ""

    def explain(self):
        lines = [l for l in self.serial_text().splitlines() if l.strip()][-8:]
        return "; the guest's last lines: " + (" | ".join(lines) if lines else "(none)")

    def screen(self):
        """The screen now, or None before the guest shows one."""
        answer = self.command("screendump", filename=self.dump)
        if "error" in answer or not os.path.exists(self.dump):
            return None
        picture = read_ppm(self.dump)
        os.unlink(self.dump)
        return picture

    def wait_for(self, expected, timeout, what):
        """Seconds from QEMU's start until the screen equals `expected`."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"{what}: the machine ended first{self.explain()}")
            shown = self.screen()
            if shown is not None:
                last = difference(shown, expected)
                if last is None:
                    return time.monotonic() - self.started
            time.sleep(0.2)
        raise Failure(f"{what}: not on the screen within {timeout} s "
                      f"({last or 'no picture at all'}){self.explain()}")

    def tap(self, x, y):
        """A tap of the virtual tablet at screen pixel (x, y)."""
        ax = (2 * x + 1) * (ABS_MAX + 1) // (2 * self.size[0])
        ay = (2 * y + 1) * (ABS_MAX + 1) // (2 * self.size[1])
        position = [{"type": "abs", "data": {"axis": "x", "value": ax}},
                    {"type": "abs", "data": {"axis": "y", "value": ay}}]
        self.command("input-send-event", events=position)
        self.command("input-send-event", events=[{"type": "btn", "data": {"down": True, "button": "left"}}])
        time.sleep(0.1)
        self.command("input-send-event", events=[{"type": "btn", "data": {"down": False, "button": "left"}}])

    def escape(self, timeout, last):
        """Esc, and the program's status and output once it ended (and, after the last run,
        the machine powered off)."""
        ended = self.serial_text().count("qor-vm: exit")
        self.command("send-key", keys=[{"type": "qcode", "data": "esc"}])
        deadline = time.monotonic() + timeout
        while True:
            text = self.serial_text()
            exits = re.findall(r"qor-vm: exit (\d+)", text)
            done = len(exits) > ended
            if done and (not last or self.process.poll() is not None):
                break
            if time.monotonic() > deadline:
                what = "the machine did not power off" if done else "the program did not end"
                raise Failure(f"Esc: {what} within {timeout} s{self.explain()}")
            if not last and self.process.poll() is not None:
                raise Failure(f"Esc: the machine ended before its next run{self.explain()}")
            time.sleep(0.1)
        # This run's own lines: from its start to the next.
        output = text.split("qor-vm: run")[ended + 1]
        return int(exits[ended]), output

    def stop(self):
        if self.process.poll() is None:
            try:
                self.command("quit")
            except Exception:
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.sock:
            self.sock.close()


# ---- scenarios ----------------------------------------------------------------------------

def headless(build, work, args, script=None, panel=False):
    """The headless program's picture for the same arguments (after `script` when given)."""
    out = os.path.join(work, "expected.png")
    cmd = [os.path.join(build, "qordemo")] + args + ["-headless"]
    if script is not None:
        path = os.path.join(work, "expected.txt")
        with open(path, "w") as f:
            f.write(script)
        cmd.append("-script=" + path)
    cmd.append(("-panelshot=" if panel else "-shot=") + out)
    run(cmd, 120, "the headless picture", cwd=build, env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY=""))
    return read_png(out)


class RESULTS:
    """One scenario's checks; its lines are printed together when it ends."""

    def __init__(self):
        self.passed = self.failed = 0
        self.lines = []

    def check(self, name, function):
        try:
            detail = function()
            self.passed += 1
            self.lines.append(f"PASS {name}" + (f" ({detail})" if detail else ""))
        except Failure as e:
            self.failed += 1
            self.lines.append(f"FAIL {name}: {e}")


# A panel that reads every touch a tenth of its width too far left.
CALIBRATION_SHIFT = 0.1
CALIBRATION_FILE = f"# the panel reads a tenth of its width too far left\n1 0 {CALIBRATION_SHIFT} 0 1 0\n"
# The main window's "Windows" button on a 640 x 480 screen.
WINDOWS_BUTTON = (320, 121)
TAP_SCRIPT = "touch 320 121\nlift\n"


def boot(name, work, vmlinuz, initrd, args, size, steps, touch):
    """One boot: each step is (check name, function of the machine); a failed step ends it.
    The results, and whether the guest failed before the program ran."""
    results = RESULTS()
    machine = None
    try:
        machine = MACHINE(work, vmlinuz, initrd, args, size, touch=touch, name=name)
        for step_name, step in steps:
            failed_before = results.failed
            results.check(f"{name}: {step_name}", lambda: step(machine))
            if results.failed > failed_before:
                break
    except Exception as e:  # one machine's trouble fails its scenario, not the others
        results.failed += 1
        results.lines.append(f"FAIL {name}: {e}")
    finally:
        if machine:
            machine.stop()
    program_ran = machine is not None and "qor-vm: run" in machine.serial_text()
    return results, results.failed > 0 and not program_ran


def scenario(name, build, work, vmlinuz, initrd, args, size, steps, touch=False):
    """A boot, and a second one when the first guest failed before the program ran (a kernel
    that gave up under the host's load): that is the machine's trouble, not the program's."""
    results, before_program = boot(name, work, vmlinuz, initrd, args, size, steps, touch)
    if before_program:
        first = results.lines[-1]
        results, _ = boot(name, work, vmlinuz, initrd, args, size, steps, touch)
        results.lines.insert(0, f"note {name}: booted again after: {first[:300]}")
    return results


def measure_sdl(build, work, vmlinuz, modules_dir, initrd, start):
    """Boots the 640 x 480 start screen on both paths, one after the other, and reports."""
    sdl_initrd = build_initramfs(build, work, modules_dir, SDL_LIBRARIES, SDL_FILES, "initramfs-sdl")
    log(f"SDL initramfs: {os.path.getsize(sdl_initrd) // 1000000} MB")
    for label, image, sdl in (("console backend", initrd, False), ("SDL2 kmsdrm", sdl_initrd, True)):
        machine = MACHINE(work, vmlinuz, image, ["-kiosk", "MOUSE=ELO"], (640, 480), name="measure", sdl=sdl)
        try:
            deadline = time.monotonic() + BOOT_TIMEOUT * 2
            while "qor-vm: run" not in machine.serial_text():
                if time.monotonic() > deadline or machine.process.poll() is not None:
                    raise Failure(f"the program did not start{machine.explain()}")
                time.sleep(0.05)
            started = time.monotonic() - machine.started
            frame = machine.wait_for(start, BOOT_TIMEOUT * 2, "the start screen")
            status, text = machine.escape(POWEROFF_TIMEOUT, True)
            rss = re.search(r"qor-vm: peak RSS (\d+) kB", text)
            banner = re.search(r"16 colours, ([^\n]*)", text)
            log(f"{label}: first frame {frame:.1f} s after QEMU started, "
                f"{frame - started:.1f} s after the program started, peak RSS "
                f"{rss.group(1) if rss else '?'} kB, status {status}, {banner.group(1) if banner else ''}")
        finally:
            machine.stop()
    os.unlink(sdl_initrd)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--only", nargs="*")
    parser.add_argument("--measure-sdl", action="store_true",
                        help="instead of the tests: the first frame and peak memory of the console "
                             "backend against SDL2's KMS/DRM driver (needs Mesa's EGL installed)")
    parser.add_argument("--jobs", type=int, default=max(1, min(os.cpu_count() or 1, 3)),
                        help="machines at once (default: one a core, at most 3)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    work = os.path.join(build, "vm")
    os.makedirs(work, exist_ok=True)
    began = time.monotonic()
    try:
        vmlinuz, modules_dir = kernel(work)
        initrd = build_initramfs(build, work, modules_dir)
        start = headless(build, work, ["-kiosk", "MOUSE=ELO"])
        tapped = headless(build, work, ["-kiosk", "MOUSE=ELO"], TAP_SCRIPT)
        turned = headless(build, work, ["-kiosk", "-rotate=90"], panel=True)
    except Failure as e:
        log(f"FAIL preparing the machine: {e}")
        log("0 passed, 1 failed")
        return 1
    log(f"machine ready in {time.monotonic() - began:.1f} s")

    def first_frame(expected):
        return lambda m: f"first frame {m.wait_for(expected, BOOT_TIMEOUT, 'the start screen'):.1f} s after QEMU started"

    def tap_opens(expected, at):
        def step(m):
            m.tap(*at)
            m.wait_for(expected, SCREEN_TIMEOUT, "the Windows sample after a tap")
        return step

    def calibrated_tap_opens(expected, at, width):
        """A tap where the miscalibrated panel reads the button: applied once, the calibration
        brings it back onto "Windows"; not applied it lands on "Exit", twice on "Buttons"."""
        return tap_opens(expected, (round(at[0] - CALIBRATION_SHIFT * width), at[1]))

    def escape(last):
        def step(m):
            status, text = m.escape(POWEROFF_TIMEOUT, last)
            if status != 0:
                raise Failure(f"the program ended with status {status}{m.explain()}")
            if "shown on the console through KMS/DRM\n" not in text:
                raise Failure(f"the closing text does not name the console backend{m.explain()}")
            rss = re.search(r"qor-vm: peak RSS (\d+) kB", text)
            return (f"status 0{', powered off' if last else ''}; "
                    f"peak RSS {rss.group(1) if rss else '?'} kB")
        return step

    def next_frame(expected):
        return lambda m: m.wait_for(expected, BOOT_TIMEOUT, "the next run's start screen") and None

    wide = (1024, 768)
    big_start = on_black(start, *wide)
    big_tapped = on_black(tapped, *wide)
    offset = ((wide[0] - 640) // 2, (wide[1] - 480) // 2)
    big_windows = (WINDOWS_BUTTON[0] + offset[0], WINDOWS_BUTTON[1] + offset[1])
    # Each scenario is one boot; a boot may run the program more than once ("++" between the
    # runs' arguments), the next run starting when Esc ended the one before.
    scenarios = [
        ("640x480", ["-kiosk", "MOUSE=ELO", "++", "-kiosk", "-rotate=90",
                     "++", "-kiosk", "-calibration=/qor/shift.cal"], (640, 480), False,
         [("start screen", first_frame(start)),
          ("tap on Windows (absolute pointer)", tap_opens(tapped, WINDOWS_BUTTON)),
          ("Esc ends the program", escape(False)),
          ("-rotate=90: start screen turned by 90 degrees", next_frame(turned)),
          ("-rotate=90: Esc ends the program", escape(False)),
          ("-calibration: start screen", next_frame(start)),
          ("-calibration: a miscalibrated tap opens Windows (absolute pointer)",
           calibrated_tap_opens(tapped, WINDOWS_BUTTON, 640)),
          ("-calibration: Esc powers off", escape(True))]),
        ("1024x768", ["-kiosk", "MOUSE=ELO", "++", "-kiosk", "-calibration=/qor/shift.cal"],
         wide, True,
         [("start screen centred on black", first_frame(big_start)),
          ("tap on Windows (touch screen)", tap_opens(big_tapped, big_windows)),
          ("Esc ends the program", escape(False)),
          ("-calibration: start screen", next_frame(big_start)),
          ("-calibration: a miscalibrated tap opens Windows (touch screen)",
           calibrated_tap_opens(big_tapped, big_windows, wide[0])),
          ("-calibration: Esc powers off", escape(True))]),
    ]
    if args.measure_sdl:
        return measure_sdl(build, work, vmlinuz, modules_dir, initrd, start)
    chosen = [s for s in scenarios if not args.only or s[0] in args.only]
    # The machines run side by side, one a core: TCG runs each guest on one host thread.
    passed = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(scenario, name, build, work, vmlinuz, initrd, program_args, size,
                               steps, touch)
                   for name, program_args, size, touch, steps in chosen]
        for future in futures:
            results = future.result()
            for line in results.lines:
                log(line)
            passed += results.passed
            failed += results.failed
    log(f"virtual machine tests took {time.monotonic() - began:.0f} s")
    log(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

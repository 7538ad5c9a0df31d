#!/usr/bin/env python3
"""Boots the board image under QEMU and plays the device test on it.

The board has a 240 x 320 virtio-gpu screen and a virtio keyboard; keys go in
through QMP's input-send-event (a hold is a press, a wait and a release: the
guest kernel repeats the key meanwhile, as a keypad's driver does), the screen
comes out through QMP's screendump, and a root shell on the serial line starts
programs and reads files. The x86_64 board runs under KVM where KVM starts a
guest, else under TCG.
Usage: drive.py BOARD_DIR SHOTS_DIR     the test
       drive.py --probe-kvm BOARD_DIR   exit 0 when KVM starts the board's kernel
"""
import json
import os
import socket
import subprocess
import sys
import time

PROBE = sys.argv[1] == "--probe-kvm"
BOARD = sys.argv[2] if PROBE else sys.argv[1]
SHOTS = None if PROBE else sys.argv[2]
ARCH = os.environ.get("BOARD_ARCH", "amd64")
IMAGE = os.environ.get("BOARD_IMAGE", BOARD + "/root.img")
PROMPT = "root@board:~# "


def log(text):
    print("device test: " + text, flush=True)


class Qmp:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.connect(path)
        self.file = self.sock.makefile("rw")
        json.loads(self.file.readline())  # greeting
        self.call("qmp_capabilities")

    def call(self, command, **arguments):
        self.file.write(json.dumps({"execute": command, "arguments": arguments}) + "\n")
        self.file.flush()
        while True:
            reply = json.loads(self.file.readline())
            if "return" in reply:
                return reply["return"]
            if "error" in reply:
                raise RuntimeError(f"{command}: {reply['error']}")

    def key(self, name, down):
        # To the keyboard the guest has enabled last: the virtio one.
        self.call("input-send-event",
                  events=[{"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": name}}}])

    def tap(self, name):
        self.key(name, True)
        time.sleep(0.05)
        self.key(name, False)

    def hold(self, name, seconds):
        self.key(name, True)
        time.sleep(seconds)
        self.key(name, False)

    def screen(self, path):
        self.call("screendump", filename=path, format="png")
        with open(path, "rb") as f:
            return f.read()


class Serial:
    """The root shell on the board's serial line."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.connect(path)
        self.sock.settimeout(1)
        self.seen = ""
        self.count = 0

    def read_until(self, text, timeout):
        end = time.time() + timeout
        while text not in self.seen:
            if time.time() > end:
                raise TimeoutError(f"no {text!r} on the serial line; last output:\n{self.seen[-2000:]}")
            try:
                data = self.sock.recv(4096)
            except socket.timeout:
                continue
            self.seen += data.decode("utf-8", "replace")
        before, _, self.seen = self.seen.partition(text)
        return before

    def run(self, command, timeout=60):
        self.count += 1
        mark = f"@@{self.count}@@"
        # Quoted so that the echoed command line does not hold the mark.
        split = f'"@@{self.count}"@@'
        self.sock.sendall(f"{command}; echo {split}$?{split}\n".encode())
        output = self.read_until(mark, timeout)
        status = self.read_until(mark, timeout)
        return int(status.strip()), output.replace("\r", "")


def wait_for(what, predicate, timeout=60, step=0.25):
    end = time.time() + timeout
    while time.time() < end:
        if predicate():
            return
        time.sleep(step)
    raise TimeoutError("timed out waiting for " + what)


def qemu_command(kvm):
    common = ["-m", "1024", "-smp", "2", "-nic", "none", "-display", "none",
              "-kernel", f"{BOARD}/vmlinuz",
              *(["-initrd", f"{BOARD}/initrd.img"] if os.path.exists(f"{BOARD}/initrd.img") else []),
              "-qmp", f"unix:{BOARD}/qmp.sock,server=on,wait=off",
              "-serial", f"unix:{BOARD}/serial.sock,server=on,wait=off",
              "-monitor", "none"]
    append = "root=/dev/vda rw loglevel=5 systemd.show_status=0 video=Virtual-1:240x320"
    if ARCH == "amd64":
        accel = ["-enable-kvm", "-cpu", "host"] if kvm else []
        return ["qemu-system-x86_64", *accel, "-machine", "q35", "-vga", "none",
                "-drive", f"file={IMAGE},format=raw,if=virtio",
                "-device", "virtio-gpu-pci,xres=240,yres=320",
                "-device", "virtio-keyboard-pci,id=kbd",
                "-append", append + " console=ttyS0", *common]
    # virtio-gpu takes only a modern (1.0) device, which QEMU's virtio-mmio
    # offers only when asked.
    return ["qemu-system-arm", "-machine", "virt", "-cpu", "cortex-a15",
            "-global", "virtio-mmio.force-legacy=false",
            "-drive", f"file={IMAGE},format=raw,if=none,id=root",
            "-device", "virtio-blk-device,drive=root",
            "-device", "virtio-gpu-device,xres=240,yres=320",
            "-device", "virtio-keyboard-device,id=kbd",
            "-append", append + " console=ttyAMA0", *common]


def boot(kvm):
    for sock in ("qmp.sock", "serial.sock"):
        if os.path.exists(f"{BOARD}/{sock}"):
            os.unlink(f"{BOARD}/{sock}")
    qemu = subprocess.Popen(qemu_command(kvm), stdin=subprocess.DEVNULL)
    wait_for("QEMU's sockets", lambda: os.path.exists(f"{BOARD}/qmp.sock") and os.path.exists(f"{BOARD}/serial.sock"), 30, 0.1)
    return qemu, Qmp(f"{BOARD}/qmp.sock"), Serial(f"{BOARD}/serial.sock")


def stop(qemu):
    if qemu.poll() is None:
        qemu.kill()
        qemu.wait()


def kvm_starts_the_kernel():
    """Nested KVM may take the guest in and never run it past the kernel's start."""
    if ARCH != "amd64" or not os.access("/dev/kvm", os.W_OK):
        return False
    qemu, _, serial = boot(True)
    try:
        serial.read_until("Linux version", 30)
        return True
    except TimeoutError:
        return False
    finally:
        stop(qemu)


def main():
    if PROBE:
        return 0 if kvm_starts_the_kernel() else 1
    os.makedirs(SHOTS, exist_ok=True)
    kvm = kvm_starts_the_kernel()
    log("x86_64 under KVM" if kvm else f"{ARCH} under TCG (no KVM that starts a guest here)")
    qemu, qmp, serial = boot(kvm)
    try:
        started = time.time()
        serial.read_until("login:", 120 if kvm else 600)
        serial.sock.sendall(b"\n")
        serial.read_until(PROMPT, 60)
        log(f"booted in {time.time() - started:.0f} s")
        shell = lambda command, timeout=60: serial.run(command, timeout)
        # Kernel messages stay off the shell's output.
        shell("dmesg -n 1; stty -echo cols 200; bind 'set enable-bracketed-paste off'; PS1=")

        def program_shows(unit):
            # The program says so (EZX_FIRST_FRAME) once its first frame is on the screen.
            return lambda: shell(f"journalctl -b -o cat -u {unit} | grep -q EZX_FIRST_FRAME")[0] == 0

        last = {"shot": b""}

        def settled(name=None):
            """Waits until the screen stops changing; saves it as name.png."""
            path = f"{BOARD}/screen.png"
            previous = None
            for _ in range(80):
                shot = qmp.screen(path)
                if shot == previous and shot != last["shot"]:
                    break
                previous = shot
                time.sleep(0.25)
            last["shot"] = shot
            if name:
                with open(f"{SHOTS}/{name}.png", "wb") as f:
                    f.write(shot)
            return shot

        def files(folder):
            status, out = shell(f"ls -1 {folder}")
            return sorted(out.split()) if status == 0 else None

        def check(what, actual, expected):
            if actual != expected:
                raise AssertionError(f"{what}: {actual!r}, expected {expected!r}")
            log(f"{what}: {actual!r}")

        orvane = "ezxsuite-device@orvane.service"
        try:
            wait_for("orvane on the framebuffer", program_shows(orvane), 300 if ARCH == "armhf" else 120)
        except TimeoutError:
            log("what the board says:\n" + shell(f"systemctl status --no-pager {orvane}; "
                                               f"journalctl -b -o cat --no-pager -u {orvane} | tail -n 30; "
                                               "ls -l /dev/fb* /dev/dri /dev/input", 60)[1])
            raise
        settled("device-orvane")
        status, mode = shell("cat /sys/class/graphics/fb0/virtual_size")
        check("framebuffer size", mode.strip(), "240,320")

        # A copy by keys: cursor to the first file, 5, yes.
        qmp.tap("down")
        settled()
        qmp.tap("5")
        settled("device-orvane-copy-question")
        qmp.tap("ret")
        wait_for("the copy", lambda: files("/home/handset/card") == ["notes.txt"], 30)
        check("card after the copy", files("/home/handset/card"), ["notes.txt"])
        settled()

        # The card panel lists the copy as soon as it is switched to (AutoUpdate):
        # its cursor then has a row below "..".
        qmp.tap("right")
        card = settled("device-orvane-card")
        qmp.tap("down")
        check("card panel shows the copy", settled() != card, True)
        qmp.tap("left")
        settled()

        # 5 held past the hold time: copy under a new name, typed on the keyboard.
        qmp.hold("5", 1.8)
        settled("device-orvane-held-5")
        for key in ["c", "o", "p", "y", "dot", "t", "x", "t", "ret"]:
            qmp.tap(key)
        wait_for("the copy under a new name", lambda: "copy.txt" in (files("/home/handset/phone") or []), 30)
        check("phone after the held 5", files("/home/handset/phone"), ["copy.txt", "notes.txt", "photo.png"])
        settled()

        # The options dialog: left soft key, the third item of the menu.
        qmp.tap("f10")
        settled("device-orvane-menu")
        qmp.tap("down")
        qmp.tap("down")
        settled()
        qmp.tap("ret")
        settled("device-orvane-options")
        qmp.tap("esc")
        settled()

        # The player's picker.
        check("orvane stopped", shell(f"systemctl stop {orvane}")[0], 0)
        vantor = "ezxsuite-device@vantor.service"
        check("vantor started", shell(f"systemctl start {vantor}")[0], 0)
        wait_for("vantor on the framebuffer", program_shows(vantor), 120)
        settled()
        qmp.tap("down")
        settled("device-vantor-picker")
        log("passed")
        # The run's copy of the image is thrown away: no need to shut down.
        return 0
    finally:
        stop(qemu)


if __name__ == "__main__":
    sys.exit(main())

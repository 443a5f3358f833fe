#!/usr/bin/env python3
"""Checks of `veltran bridge xplane` against a fake X-Plane written here from
the UDP format alone (little-endian; RREF request: "RREF\\0", int32 frequency,
int32 index, char[400] path; RREF reply: "RREF," then int32 index + float32
value pairs; DREF: "DREF\\0", float32 value, char[500] path; CMND: "CMND\\0",
path, NUL). IOCP clients are the companion's own `iocp watch` and `iocp set`.
All traffic stays on 127.0.0.1. Usage: fake_xplane.py CHECK VELTRAN; exit 0
when the check holds. `fake_xplane.py fly` runs a short flight for the
example panel until it is terminated."""
import os
import select
import socket
import struct
import subprocess
import sys
import tempfile
import time

VELTRAN = sys.argv[2] if len(sys.argv) > 2 else None
TIMEOUT = 10

MAP = """# a few panel offsets
100 read sim/cockpit2/controls/gear_handle_down
101 read sim/flightmodel2/gear/deploy_ratio[0] 100
200 both sim/cockpit2/radios/actuators/com1_frequency_hz_833 0.001
300 write sim/cockpit/misc/barometer_setting 100 -2992
400 command sim/lights/landing_lights_toggle
401 command-every sim/flight_controls/flaps_down
"""


class FakeXPlane:
    """Answers RREF subscriptions at their rate, records DREF and CMND."""

    def __init__(self, port=0):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", port))
        self.port = self.sock.getsockname()[1]
        self.values = {}          # path -> float
        self.subs = {}            # (address, index) -> [frequency, path, next time]
        self.requests = []        # (frequency, index, path)
        self.drefs = []           # (path, value)
        self.commands = []        # path

    def close(self):
        self.sock.close()

    def take(self, packet, address):
        head = packet[:5]
        if head == b"RREF\0" and len(packet) == 413:
            frequency, index = struct.unpack_from("<ii", packet, 5)
            path = packet[13:].split(b"\0", 1)[0].decode()
            self.requests.append((frequency, index, path))
            if frequency == 0:
                self.subs.pop((address, index), None)
            else:
                self.subs[(address, index)] = [frequency, path, 0.0]
        elif head == b"DREF\0" and len(packet) == 509:
            (value,) = struct.unpack_from("<f", packet, 5)
            path = packet[9:].split(b"\0", 1)[0].decode()
            self.drefs.append((path, value))
            self.values[path] = value
        elif head == b"CMND\0":
            self.commands.append(packet[5:].split(b"\0", 1)[0].decode())

    def answer(self, now):
        due = {}
        for (address, index), sub in self.subs.items():
            if now >= sub[2]:
                sub[2] = now + 1.0 / sub[0]
                due.setdefault(address, []).append((index, self.values.get(sub[1], 0.0)))
        for address, pairs in due.items():
            for at in range(0, len(pairs), 183):
                body = b"".join(struct.pack("<if", i, v) for i, v in pairs[at:at + 183])
                self.sock.sendto(b"RREF," + body, address)

    def run(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            if select.select([self.sock], [], [], 0.005)[0]:
                packet, address = self.sock.recvfrom(2048)
                self.take(packet, address)
            self.answer(time.time())

    def run_until(self, condition, what):
        end = time.time() + TIMEOUT
        while not condition():
            if time.time() > end:
                raise AssertionError("timed out waiting for " + what)
            self.run(0.02)


class Program:
    """A companion process whose output lines are read while the fake X-Plane
    keeps answering."""

    def __init__(self, *args):
        self.proc = subprocess.Popen([VELTRAN, *args], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        self.buffer = b""

    def line(self, fake):
        """The next output line, serving the fake X-Plane meanwhile."""
        end = time.time() + TIMEOUT
        while b"\n" not in self.buffer:
            if time.time() > end:
                raise AssertionError("no output line; got %r" % self.buffer)
            if select.select([self.proc.stdout], [], [], 0)[0]:
                data = os.read(self.proc.stdout.fileno(), 4096)
                if not data:
                    raise AssertionError("the program ended: %r" % self.proc.stderr.read())
                self.buffer += data
            fake.run(0.02)
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode()

    def line_with(self, fake, wanted):
        """Reads lines up to `wanted`; returns those before it."""
        before = []
        while (line := self.line(fake)) != wanted:
            before.append(line)
        return before


class Bridge(Program):
    def __init__(self, fake, map_text=MAP):
        self.dir = tempfile.mkdtemp()
        self.map = os.path.join(self.dir, "panel.map")
        with open(self.map, "w") as f:
            f.write(map_text)
        super().__init__("bridge", "xplane", "--map", self.map, "--xplane",
                         "127.0.0.1:%d" % fake.port, "--port", "0", "--listen", "127.0.0.1",
                         "--rate", "20")
        first = self.line(fake)
        self.port = int(first.split(" on 127.0.0.1:")[1].split(" ")[0])

    def stop(self, fake):
        self.proc.terminate()
        while self.proc.poll() is None:
            fake.run(0.02)
        fake.run(0.1)
        return self.proc.returncode


def expect(actual, wanted):
    if actual != wanted:
        raise AssertionError("expected %r, got %r" % (wanted, actual))


def as_float32(number):
    return struct.unpack("<f", struct.pack("<f", number))[0]


def companion(fake, *args):
    """Runs a companion command while the fake X-Plane keeps answering."""
    proc = subprocess.Popen([VELTRAN, *args], stdout=subprocess.PIPE)
    while proc.poll() is None:
        fake.run(0.02)
    return proc


def check_publish():
    fake = FakeXPlane()
    fake.values["sim/cockpit2/controls/gear_handle_down"] = 1.0
    fake.values["sim/flightmodel2/gear/deploy_ratio[0]"] = 0.456
    fake.values["sim/cockpit2/radios/actuators/com1_frequency_hz_833"] = 118250.0
    bridge = Bridge(fake)
    expect(bridge.line(fake), "X-Plane at 127.0.0.1:%d is answering" % fake.port)
    watch = subprocess.Popen([VELTRAN, "iocp", "watch", "127.0.0.1:%d" % bridge.port,
                              "100", "101", "200"], stdout=subprocess.PIPE)
    got = b""
    end = time.time() + TIMEOUT
    while got.count(b"\n") < 3 and time.time() < end:
        if select.select([watch.stdout], [], [], 0)[0]:
            got += os.read(watch.stdout.fileno(), 4096)
        fake.run(0.02)
    expect(sorted(got.decode().split()), ["100=1", "101=46", "200=118"])
    # A change reaches the subscribed client; an unchanged value is not sent again.
    fake.values["sim/flightmodel2/gear/deploy_ratio[0]"] = 1.0
    got = b""
    end = time.time() + TIMEOUT
    while b"\n" not in got and time.time() < end:
        if select.select([watch.stdout], [], [], 0)[0]:
            got += os.read(watch.stdout.fileno(), 4096)
        fake.run(0.02)
    expect(got.decode(), "101=100\n")
    watch.terminate()
    watch.wait()
    expect(bridge.stop(fake), 0)


def check_write():
    fake = FakeXPlane()
    bridge = Bridge(fake)
    bridge.line(fake)
    target = "127.0.0.1:%d" % bridge.port
    expect(companion(fake, "iocp", "set", target, "200=121500", "300=6").returncode, 0)
    fake.run_until(lambda: len(fake.drefs) == 2, "two DREF writes")
    expect(fake.drefs, [("sim/cockpit2/radios/actuators/com1_frequency_hz_833", 121500000.0),
                        ("sim/cockpit/misc/barometer_setting", as_float32(29.98))])
    # A command goes out for each non-zero write, never for 0.
    for value in ("1", "0", "1", "1"):
        expect(companion(fake, "iocp", "set", target, "400=" + value).returncode, 0)
    fake.run_until(lambda: len(fake.commands) == 3, "three commands")
    fake.run(0.3)
    expect(fake.commands, ["sim/lights/landing_lights_toggle"] * 3)
    # An every-write command goes out for each write, repeated values and 0
    # included, even several in one line.
    fake.commands.clear()
    expect(companion(fake, "iocp", "set", target, "401=1", "401=1", "401=0").returncode, 0)
    expect(companion(fake, "iocp", "set", target, "401=0").returncode, 0)
    fake.run_until(lambda: len(fake.commands) == 4, "four commands")
    fake.run(0.3)
    expect(fake.commands, ["sim/flight_controls/flaps_down"] * 4)
    expect(bridge.stop(fake), 0)


def check_restart():
    fake = FakeXPlane()
    bridge = Bridge(fake)
    expect(bridge.line(fake), "X-Plane at 127.0.0.1:%d is answering" % fake.port)
    port = fake.port
    fake.close()
    time.sleep(0.1)
    expect(bridge.line(FakeIdle()), "X-Plane at 127.0.0.1:%d is not answering" % port)
    fake = FakeXPlane(port)  # a new X-Plane: no subscriptions
    expect(bridge.line(fake), "X-Plane at 127.0.0.1:%d is answering" % port)
    # A request sent while the new X-Plane was still starting is sent again.
    fake.run_until(lambda: {path for frequency, _, path in fake.requests if frequency == 20} == {
        "sim/cockpit2/controls/gear_handle_down",
        "sim/cockpit2/radios/actuators/com1_frequency_hz_833",
        "sim/flightmodel2/gear/deploy_ratio[0]"}, "every dataref subscribed again")
    # Stopping unsubscribes every dataref.
    expect(bridge.stop(fake), 0)
    expect(sorted(index for frequency, index, _ in fake.requests if frequency == 0), [0, 1, 2])
    expect(fake.subs, {})


PROJECT = """<Project Title="XP" version="72"><Connections>
<IOCP id="1" Title="Bridge" IP="127.0.0.1" Port="%d" Alias="" Auto_Connection="1"></IOCP>
</Connections><Modules><Code Title="GEAR" request="0" encrypted="0"><PASCAL><![CDATA[PROGRAM GEAR;
procedure OnIOCPConnect(socket: integer);
begin
  RegIOCPOffset(socket, 101);
end;
procedure OnIOCPChange(socket, offset, value: integer);
begin
  debug('GEAR ' + IntToStr(offset) + '=' + IntToStr(value));
end;
Begin
End.]]></PASCAL></Code></Modules></Project>"""


def check_project_restart():
    """A project's script keeps hearing X-Plane's values after X-Plane
    restarts, on the IOCP connection it had before."""
    leg = "sim/flightmodel2/gear/deploy_ratio[0]"
    fake = FakeXPlane()
    fake.values[leg] = 0.5
    bridge = Bridge(fake)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "xp.pscp")
        with open(path, "w") as f:
            f.write(PROJECT % bridge.port)
        project = Program("project", "run", path, "--for", "30")
        try:
            before = project.line_with(fake, 'Code="GEAR", Text="GEAR 101=50"')
            expect(before.count("IOCP Client Connection ID=1 MSG=Connected"), 1)
            port = fake.port
            fake.close()
            expect(bridge.line_with(FakeIdle(), "X-Plane at 127.0.0.1:%d is not answering" % port),
                   ["X-Plane at 127.0.0.1:%d is answering" % port])
            fake = FakeXPlane(port)  # a new X-Plane: no subscriptions, the gear moved
            fake.values[leg] = 0.75
            between = project.line_with(fake, 'Code="GEAR", Text="GEAR 101=75"')
            if any("IOCP Client Connection" in line for line in between):
                raise AssertionError("the IOCP connection did not last: %r" % between)
        finally:
            project.proc.terminate()
            project.proc.wait(TIMEOUT)
    expect(bridge.stop(fake), 0)


def check_discover():
    """The bridge answers discovery for its alias, inside a private network
    namespace; X-Plane is the namespace's own 127.0.0.1."""
    if subprocess.run(["unshare", "-n", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        print("skipped: unshare -n is not permitted here")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "panel.map")
        with open(path, "w") as f:
            f.write(MAP)
        script = ('ip link set lo up && ip route add 255.255.255.255/32 dev lo src 127.0.0.1 && '
                  '{ "$0" bridge xplane --map "$1" --port 4712 --listen 127.0.0.1 '
                  '--alias "X-Plane Panel" > /dev/null & '
                  'sleep 1; "$0" iocp discover --for 1; kill $!; }')
        out = subprocess.run(["unshare", "-n", "sh", "-c", script, VELTRAN, path],
                             stdout=subprocess.PIPE, timeout=TIMEOUT).stdout.decode()
    expect(out.splitlines(), ["X-Plane Panel\t127.0.0.1\t4712\tCLIENT\t7.0"])


class FakeIdle:
    """X-Plane gone: nothing listens."""

    def run(self, seconds):
        time.sleep(seconds)


def check_map_errors():
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "bad.map")
        with open(path, "w") as f:
            f.write("100 read a\n100 read b\n200 sideways c\n10000 read d\n300 write e 0\n")
        proc = subprocess.run([VELTRAN, "bridge", "xplane", "--map", path],
                              capture_output=True, text=True, timeout=TIMEOUT)
        expect(proc.returncode, 1)
        expect(proc.stderr, "%s:2: duplicate offset 100\n"
               "%s:3: unknown direction \"sideways\" (read, write, both, command or command-every)\n"
               "%s:4: offset 10000 is outside 0..9999\n"
               "%s:5: a scale of 0\n" % (path, path, path, path))


GEAR = ["sim/flightmodel2/gear/deploy_ratio[%d]" % leg for leg in range(3)]
HANDLE = "sim/cockpit2/controls/gear_handle_down"
COM1 = "sim/cockpit2/radios/actuators/com1_frequency_hz_833"


def fly():
    """The gear follows its handle in a second and a half, each leg a little
    later than the one before; COM1 is tuned from 118.250 to 121.500 after
    two and a half seconds."""
    fake = FakeXPlane()
    fake.values.update({HANDLE: 0.0, COM1: 118250.0, **{leg: 0.0 for leg in GEAR}})
    print("fake X-Plane on 127.0.0.1:%d" % fake.port, flush=True)
    start = last = time.time()
    while True:
        fake.run(0.05)
        now = time.time()
        for number, leg in enumerate(GEAR):
            step = (now - last) / (1.5 + 0.2 * number)
            target = fake.values[HANDLE]
            ratio = fake.values[leg]
            fake.values[leg] = min(ratio + step, target) if ratio < target else max(ratio - step, target)
        last = now
        if now - start > 2.5:
            fake.values[COM1] = 121500.0


CHECKS = {"fly": fly, "publish": check_publish, "write": check_write, "restart": check_restart,
          "map-errors": check_map_errors, "project-restart": check_project_restart,
          "discover": check_discover}

if __name__ == "__main__":
    CHECKS[sys.argv[1]]()

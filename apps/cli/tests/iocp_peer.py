#!/usr/bin/env python3
"""Checks of the companion's IOCP console and of two systems talking IOCP,
against peers written here from the wire table (CR LF ended text lines:
Arn.Inicio:a:b:  Arn.Resp:offset=value:  Arn.Fin:  Arn.vivo:  Arn.TIPOSER:x:).
All traffic stays on 127.0.0.1; discovery runs inside a private network
namespace. Usage: iocp_peer.py CHECK VELTRAN; exit 0 when the check holds,
77 when it cannot run here."""
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time

VELTRAN = sys.argv[2]
TIMEOUT = 10


class Lines:
    """CR LF ended lines of a socket, or LF ended lines of a process's output."""

    def __init__(self, read, end):
        self.read, self.end, self.buffer = read, end, b""

    def next(self):
        deadline = time.time() + TIMEOUT
        while self.end not in self.buffer:
            if time.time() > deadline:
                raise AssertionError("no line; got %r" % self.buffer)
            data = self.read()
            if not data:
                raise AssertionError("closed; got %r" % self.buffer)
            self.buffer += data
        line, self.buffer = self.buffer.split(self.end, 1)
        return line.decode("latin-1")


def expect(actual, wanted):
    if actual != wanted:
        raise AssertionError("expected %r, got %r" % (wanted, actual))


def socket_lines(conn):
    conn.settimeout(TIMEOUT)
    return Lines(lambda: conn.recv(4096), b"\r\n")


def process_lines(proc):
    def read():
        if not select.select([proc.stdout], [], [], TIMEOUT)[0]:
            raise AssertionError("the program printed nothing more")
        return os.read(proc.stdout.fileno(), 4096)
    return Lines(read, b"\n")


def listener():
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    server.settimeout(TIMEOUT)
    return server, server.getsockname()[1]


def free_port():
    server, port = listener()
    server.close()
    return port


STARTED = []


def start(*args, stdin=None):
    STARTED.append(subprocess.Popen([VELTRAN, *args], stdout=subprocess.PIPE, stdin=stdin))
    return STARTED[-1]


def serve():
    proc = start("iocp", "serve", "0", "--listen", "127.0.0.1", stdin=subprocess.PIPE)
    out = process_lines(proc)
    line = out.next()
    expect(line.rsplit(":", 1)[0], "listening on 127.0.0.1")
    return proc, out, int(line.rsplit(":", 1)[1])


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    expect(proc.wait(TIMEOUT), 0)


def check_watch():
    server, port = listener()
    proc = start("iocp", "watch", "127.0.0.1:%d" % port, "7", "5")
    conn, _ = server.accept()
    peer = socket_lines(conn)
    expect(peer.next(), "Arn.Inicio:5:7:")
    conn.sendall(b"Arn.TIPOSER:PEER:\r\nArn.Resp:5=42:7=-3:\r\narn.vivo\r\n")
    out = process_lines(proc)
    expect(out.next(), "5=42")
    expect(out.next(), "7=-3")
    expect(peer.next(), "Arn.vivo:")
    proc.send_signal(signal.SIGINT)
    expect(peer.next(), "Arn.Fin:")
    expect(proc.wait(TIMEOUT), 0)


def check_set():
    server, port = listener()
    proc = start("iocp", "set", "127.0.0.1:%d" % port, "5=42", "6=-1")
    conn, _ = server.accept()
    peer = socket_lines(conn)
    for line in ["Arn.Inicio:", "Arn.Resp:5=42:", "Arn.Resp:6=-1:", "Arn.Fin:"]:
        expect(peer.next(), line)
    expect(proc.wait(TIMEOUT), 0)


def check_serve():
    proc, out, port = serve()
    conn = socket.create_connection(("127.0.0.1", port), TIMEOUT)
    peer = socket_lines(conn)
    expect(peer.next(), "Arn.TIPOSER:VELTRAN7:")
    conn.sendall(b"Arn.Inicio:5:\r\n")
    expect(peer.next(), "Arn.Resp:5=-1:")
    proc.stdin.write(b"5=9\n")
    proc.stdin.flush()
    expect(peer.next(), "Arn.Resp:5=9:")
    conn.sendall(b"Arn.Resp:8=3:\r\n")
    expect(out.next(), "8=3")
    expect(peer.next(), "Arn.Resp:")
    conn.sendall(b"ARN.VIVO\r\n")
    expect(peer.next(), "Arn.vivo:")
    stop(proc)


def check_console():
    """The console's commands against each other."""
    server, out, port = serve()
    endpoint = "127.0.0.1:%d" % port
    watch = start("iocp", "watch", endpoint, "5")
    watched = process_lines(watch)
    expect(watched.next(), "5=-1")  # the answer to its subscription
    expect(subprocess.run([VELTRAN, "iocp", "set", endpoint, "6=1"], timeout=TIMEOUT).returncode, 0)
    expect(out.next(), "6=1")
    # The first broadcast of the server process sends every subscribed offset.
    expect(watched.next(), "5=-1")
    server.stdin.write(b"5=77\n")
    server.stdin.flush()
    expect(watched.next(), "5=77")
    watch.send_signal(signal.SIGINT)
    expect(watch.wait(TIMEOUT), 0)
    stop(server)


SERVER_PROJECT = """<Project Title="A" version="72"><Connections>
<IOCP_SERVER id="11" Title="S" Port="%d" Alias=""></IOCP_SERVER></Connections>
<Modules><Code Title="SRV" request="0" encrypted="0"><PASCAL><![CDATA[PROGRAM SRV;
procedure OnIOCPServerChange(offset, value: integer);
begin
  debug('SRV got ' + IntToStr(offset) + '=' + IntToStr(value));
  WriteIocpServer(offset + 1, value * 2);
end;
Begin
End.]]></PASCAL></Code></Modules></Project>"""

CLIENT_PROJECT = """<Project Title="B" version="72"><Connections>
<IOCP id="1" Title="C" IP="127.0.0.1" Port="%d" Alias="" Auto_Connection="1"></IOCP></Connections>
<Modules><Code Title="CLI" request="0" encrypted="0"><PASCAL><![CDATA[PROGRAM CLI;
procedure OnIOCPConnect(socket: integer);
begin
  RegIOCPOffset(socket, 11);
  WriteIocp(socket, 10, 21);
end;
procedure OnIOCPChange(socket, offset, value: integer);
begin
  debug('CLI got ' + IntToStr(offset) + '=' + IntToStr(value));
end;
Begin
End.]]></PASCAL></Code></Modules></Project>"""


def check_two_systems():
    """One system's client on the other system's server, both run by the companion."""
    port = free_port()
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in [("a.pscp", SERVER_PROJECT), ("b.pscp", CLIENT_PROJECT)]:
            paths.append(os.path.join(folder, name))
            with open(paths[-1], "w") as f:
                f.write(text % port)
        a = start("project", "run", paths[0], "--listen", "127.0.0.1", "--for", "4")
        a_out = process_lines(a)
        expect(a_out.next(), 'CODE="SRV", Running')
        expect(a_out.next(), "IOCP SERVER Connection MSG=Connected")
        b = subprocess.run([VELTRAN, "project", "run", paths[1], "--for", "1.5"],
                           stdout=subprocess.PIPE, timeout=TIMEOUT).stdout.decode()
        a_rest = a.communicate(timeout=TIMEOUT)[0].decode()
    wanted_b = ['IOCP Client Connection ID=1 MSG=Connected', 'Code="CLI", Text="CLI got 11=-1"',
                'Code="CLI", Text="CLI got 11=42"', 'IOCP Client Connection ID=1 MSG=Stop']
    for line in wanted_b:
        if line not in b.splitlines():
            raise AssertionError("system B lacks %r:\n%s" % (line, b))
    if 'Code="SRV", Text="SRV got 10=21"' not in a_rest.splitlines():
        raise AssertionError("system A lacks the write:\n%s" % a_rest)


def check_discover():
    """A served alias found by discover, inside a private network namespace."""
    if subprocess.run(["unshare", "-n", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        print("skipped: unshare -n is not permitted here")
        sys.exit(77)
    script = ('ip link set lo up && ip route add 255.255.255.255/32 dev lo src 127.0.0.1 && '
              '{ "$0" iocp serve 4711 --listen 127.0.0.1 --alias "Demo Peer" < /dev/null > /dev/null & '
              'sleep 1; "$0" iocp discover --for 1; kill $!; }')
    out = subprocess.run(["unshare", "-n", "sh", "-c", script, VELTRAN], stdout=subprocess.PIPE,
                         timeout=TIMEOUT).stdout.decode()
    expect(out.splitlines(), ["Demo Peer\t127.0.0.1\t4711\tCLIENT\t7.0"])


CHECKS = {"watch": check_watch, "set": check_set, "serve": check_serve, "console": check_console,
          "two-systems": check_two_systems, "discover": check_discover}

if __name__ == "__main__":
    try:
        CHECKS[sys.argv[1]]()
    finally:
        for child in list(STARTED):
            if child.poll() is None:
                child.kill()
    print("ok")

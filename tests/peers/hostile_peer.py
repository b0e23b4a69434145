#!/usr/bin/python3
"""Hostile client patterns against one of the SDK's servers on 127.0.0.1,
with a probe connection every 0.5 s that must be answered within 1 s.

    hostile_peer.py READY LOG PROTOCOL PORT TAIL PATTERN ARG...

PROTOCOL is "http" (the probe asks GET /probe.txt and wants a 200) or
"framed" (the probe plays the handshake and wants it admitted). The probes
run while the pattern runs and TAIL seconds after it. Patterns:
    burst ROUNDS COUNT EVERY_MS NORMALS
                          ROUNDS times, EVERY_MS apart, COUNT clients that
                          connect and close at once beside NORMALS clients
                          that ask as the probe does
    silent COUNT GAP_MS   COUNT clients GAP_MS apart that never send a byte,
                          each watched until the server closes it
    hoard COUNT TARGET    COUNT clients that ask for TARGET and never read
    stream SECONDS        a client that streams bytes after its request line
                          (again whenever the server closes it)
    frames SECONDS        an admitted client sending small frames without
                          pause
    headers COUNT         COUNT admitted clients sending a header that
                          announces 16 MB and nothing more, each watched
                          until the server closes it

LOG gets "key value" lines: probes, late (probes not answered within 1 s),
lost (not answered within 5 s), worst (the slowest answered probe in ms),
then what the pattern measured. Every loop
is bounded; the peer ends after 110 s whatever happens.
"""
import os
import selectors
import socket
import struct
import sys
import threading
import time
import traceback
import zlib

from peer_common import recv_exact, start_watchdog, write_ready

PROBE_EVERY = 0.5
PROBE_LIMIT = 1.0
HELLO = struct.pack("<BBII", 1, 0, 0x01000000, zlib.crc32(b""))
MAGIC = b"mivoka"


def connect(port, timeout=5.0):
    return socket.create_connection(("127.0.0.1", port), timeout=timeout)


def handshake(conn):
    return recv_exact(conn, 1) == b"\0" and conn.sendall(HELLO) is None and recv_exact(conn, 2) == b"\0\0"


def probe_once(protocol, port):
    """Seconds until the probe was answered, or None."""
    start = time.monotonic()
    try:
        with connect(port, 5.0) as conn:
            if protocol == "framed":
                ok = handshake(conn)
            else:
                conn.sendall(b"GET /probe.txt HTTP/1.0\r\n\r\n")
                answer = b""
                while len(answer) < 65536:
                    piece = conn.recv(65536)
                    if not piece:
                        break
                    answer += piece
                ok = answer.startswith(b"HTTP/1.0 200 OK")
    except OSError:
        ok = False
    return time.monotonic() - start if ok else None


class Probes:
    def __init__(self, protocol, port):
        self.protocol, self.port = protocol, port
        self.results = []
        self.lock = threading.Lock()
        self.stop = threading.Event()
        self.threads = []
        self.scheduler = threading.Thread(target=self.run, daemon=True)

    def run(self):
        # Each probe on its own thread: a probe left waiting must not delay
        # the next one.
        while not self.stop.is_set() and len(self.threads) < 400:
            thread = threading.Thread(target=self.one, daemon=True)
            thread.start()
            self.threads.append(thread)
            self.stop.wait(PROBE_EVERY)

    def one(self):
        took = probe_once(self.protocol, self.port)
        with self.lock:
            self.results.append(took)

    def finish(self, log):
        self.stop.set()
        self.scheduler.join()
        for thread in self.threads:
            thread.join(6.0)
        late = [r for r in self.results if r is None or r > PROBE_LIMIT]
        answered = [r for r in self.results if r is not None]
        log.append("probes %d" % len(self.results))
        log.append("late %d" % len(late))
        log.append("lost %d" % (len(self.results) - len(answered)))
        log.append("worst %d" % int(1000 * (max(answered) if answered else 99)))


def burst(protocol, port, rounds, count, every_ms, normals, log):
    """A round every EVERY_MS (or as soon as the one before is done) starts
    COUNT connects at once and closes them all as soon as they are through,
    or after 20 ms: with a backlog of 4 the kernel drops the rest, and they
    would come again only a second later. Beside them NORMALS clients of the
    protocol ask and wait for their answers."""
    through, normal_lost = 0, 0
    for _ in range(rounds):
        began = time.monotonic()
        answers = []
        beside = [threading.Thread(target=lambda: answers.append(probe_once(protocol, port)), daemon=True)
                  for _ in range(normals)]
        for thread in beside:
            thread.start()
        conns = []
        for _ in range(count):
            conn = socket.socket()
            conn.setblocking(False)
            conn.connect_ex(("127.0.0.1", port))
            conns.append(conn)
        selector = selectors.DefaultSelector()
        for conn in conns:
            selector.register(conn, selectors.EVENT_WRITE)
        waiting, deadline = len(conns), time.monotonic() + 0.02
        while waiting and time.monotonic() < deadline:
            for key, _ in selector.select(deadline - time.monotonic()):
                selector.unregister(key.fileobj)
                waiting -= 1
                through += 1
        selector.close()
        for conn in conns:
            conn.close()
        for thread in beside:
            thread.join(6.0)
        normal_lost += normals - len([a for a in answers if a is not None])
        time.sleep(max(0.0, began + every_ms / 1000 - time.monotonic()))
    log.append("through %d" % through)
    log.append("normal_lost %d" % normal_lost)


def note_closes(selector, conns, started, lives, timeout):
    """Waits up to timeout for the server's closes; lives gets each closed
    connection's life in seconds by its index."""
    for key, _ in selector.select(timeout):
        index = key.data
        try:
            piece = conns[index].recv(65536)
        except BlockingIOError:
            continue
        except OSError:
            piece = b""
        if piece:
            continue
        lives[index] = time.monotonic() - started[index]
        selector.unregister(conns[index])
        conns[index].close()


def watch_until_closed(conns, started, limit):
    """Waits until the server has closed each connection (or until limit
    seconds after the last one came); answers each one's life in seconds,
    None for one still open."""
    lives = [None] * len(conns)
    selector = selectors.DefaultSelector()
    for index, conn in enumerate(conns):
        conn.setblocking(False)
        selector.register(conn, selectors.EVENT_READ, index)
    found = {}
    deadline = time.monotonic() + limit
    while len(found) < len(conns) and time.monotonic() < deadline:
        note_closes(selector, conns, started, found, 0.05)
    for index, life in found.items():
        lives[index] = life
    for index, conn in enumerate(conns):
        if lives[index] is None:
            conn.close()
    return lives


def log_lives(lives, log):
    closed = [life for life in lives if life is not None]
    log.append("unclosed %d" % (len(lives) - len(closed)))
    log.append("life_min %d" % int(1000 * min(closed)) if closed else "life_min -1")
    log.append("life_max %d" % int(1000 * max(closed)) if closed else "life_max -1")


def silent(port, count, gap_ms, log):
    """Connections watched from this side while they arrive: the most open
    at once, and how long each lived."""
    conns, started = [], []
    lock = threading.Lock()
    done = threading.Event()

    def open_all():
        for _ in range(count):
            try:
                conn = connect(port, 5.0)
            except OSError:
                continue
            with lock:
                conns.append(conn)
                started.append(time.monotonic())
            time.sleep(gap_ms / 1000)
        done.set()

    threading.Thread(target=open_all, daemon=True).start()
    selector = selectors.DefaultSelector()
    watched, lives, most = 0, {}, 0
    last_came = time.monotonic()
    # Until every connection is closed, or 10 s after the last one came.
    while time.monotonic() - last_came < 10:
        with lock:
            while watched < len(conns):
                conns[watched].setblocking(False)
                selector.register(conns[watched], selectors.EVENT_READ, watched)
                watched += 1
                last_came = started[-1]
        if done.is_set() and len(lives) == watched:
            break
        note_closes(selector, conns, started, lives, 0.02)
        most = max(most, watched - len(lives))
    for index in range(watched):
        if index not in lives:
            conns[index].close()
    log.append("opened %d" % watched)
    log.append("open_max %d" % most)
    log_lives([lives.get(i) for i in range(watched)], log)


def hoard(port, count, target, log):
    # 20 ms apart: all of them hoard at once, but their connects never
    # overflow the listener's queue of four (a probe caught behind a full
    # queue waits out the kernel's one-second retry, whatever the server).
    conns = []
    for _ in range(count):
        try:
            conn = connect(port, 5.0)
            conn.sendall(b"GET " + target.encode() + b" HTTP/1.0\r\n\r\n")
            conns.append(conn)
        except OSError:
            pass
        time.sleep(0.02)
    # Never read; hold them while the server would be stuck on them.
    time.sleep(4.0)
    for conn in conns:
        conn.close()
    log.append("hoarded %d" % len(conns))


def stream(port, seconds, log):
    junk = b"x" * 65536
    deadline = time.monotonic() + seconds
    connections = 0
    while time.monotonic() < deadline and connections < 1000:
        connections += 1
        try:
            with connect(port, 5.0) as conn:
                conn.sendall(b"GET /probe.txt HTTP/1.0\r\n")
                while time.monotonic() < deadline:
                    conn.sendall(junk)
        except OSError:
            time.sleep(0.01)
    log.append("connections %d" % connections)


def frames(port, seconds, log):
    name = b"ping\0"
    frame = MAGIC + struct.pack("<II", 15 + len(name) + 3, len(name)) + b"\1" + name + b"hi\0"
    block = frame * (65536 // len(frame))
    sent = 0
    try:
        with connect(port, 5.0) as conn:
            if not handshake(conn):
                log.append("refused")
                return
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                conn.sendall(block)
                sent += len(block) // len(frame)
    except OSError as error:
        log.append("error %s" % error.__class__.__name__)
    log.append("frames %d" % sent)


def headers(port, count, log):
    header = MAGIC + struct.pack("<II", 0xFFFFFF, 5) + b"\1"
    conns, started = [], []
    for _ in range(count):
        try:
            conn = connect(port, 5.0)
            if handshake(conn):
                conn.sendall(header)
                conns.append(conn)
                started.append(time.monotonic())
            else:
                conn.close()
        except OSError:
            pass
    log.append("admitted %d" % len(conns))
    log_lives(watch_until_closed(conns, started, 20.0), log)


PATTERNS = {
    "burst": lambda protocol, port, a, log: burst(protocol, port, int(a[0]), int(a[1]), int(a[2]), int(a[3]), log),
    "silent": lambda protocol, port, a, log: silent(port, int(a[0]), int(a[1]), log),
    "hoard": lambda protocol, port, a, log: hoard(port, int(a[0]), a[1], log),
    "stream": lambda protocol, port, a, log: stream(port, float(a[0]), log),
    "frames": lambda protocol, port, a, log: frames(port, float(a[0]), log),
    "headers": lambda protocol, port, a, log: headers(port, int(a[0]), log),
}


def detach():
    null = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(null, fd)
    os.closerange(3, 4096)


def main():
    detach()
    ready, log_path, protocol, port, tail, pattern = sys.argv[1:7]
    port, tail = int(port), float(tail)
    start_watchdog(110)
    write_ready(ready, "0 %d" % os.getpid())
    log = []
    probes = Probes(protocol, port)
    probes.scheduler.start()
    # The peer's own output goes nowhere (detached): a fault of the peer is
    # told in its log, or the test would only see a peer that never ended.
    try:
        PATTERNS[pattern](protocol, port, sys.argv[7:], log)
        time.sleep(tail)
        probes.finish(log)
    except Exception:
        log.append("peer_error " + " | ".join(traceback.format_exc().splitlines()))
    write_ready(log_path, "\n".join(log) + "\n")


if __name__ == "__main__":
    main()

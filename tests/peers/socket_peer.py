#!/usr/bin/python3
"""A scripted TCP peer for the socket tests, run on 127.0.0.1.

    socket_peer.py READY LOG server STEP...        listens on a free port
    socket_peer.py READY LOG client PORT STEP...   connects to PORT
    socket_peer.py READY LOG load PORT CLIENTS MESSAGES SEED
    socket_peer.py READY LOG silent PORT COUNT SECONDS
    socket_peer.py READY LOG run PROGRAM ARG...    logs the exit code, then
                                                    the sha256 of each OUT=file

READY gets "port pid" once the peer listens (or has started); LOG gets what
the steps record. Steps, run in order on the one connection:
    send:HEX        send the bytes
    sendslow:HEX:N:MS  send them in N pieces, MS apart
    repeat:HEX:N    send the bytes N times over
    recv:N          read exactly N bytes, log them as hex (or "eof")
    skip:N          read N bytes without logging them
    recvall         read until the peer closes, log the hex
    hello:VERSION   play the framed client's handshake with that packed version
    greet           play the framed server's greeting (one byte 0)
    sleep:MS
    reset           close with a reset (linger 0)
    close
The peer ends when its steps are done, when its parent goes, or after 120 s.
"""
import os
import random
import socket
import struct
import sys
import threading
import time
import zlib

from peer_common import recv_exact, start_watchdog, write_ready

MAGIC = b"mivoka"


def run_steps(conn, steps, log):
    for step in steps:
        try:
            if run_step(conn, step, log):
                return
        except OSError as error:
            log.append("error %s" % error.__class__.__name__)
    conn.close()


def run_step(conn, step, log):
    """One step; true when it closed the connection."""
    kind, _, arg = step.partition(":")
    if kind == "send":
        conn.sendall(bytes.fromhex(arg))
    elif kind == "sendslow":
        data, count, ms = arg.split(":")
        data = bytes.fromhex(data)
        count, ms = int(count), int(ms)
        size = (len(data) + count - 1) // count
        for i in range(0, len(data), size):
            conn.sendall(data[i:i + size])
            time.sleep(ms / 1000)
    elif kind == "recv":
        data = recv_exact(conn, int(arg))
        log.append("eof" if data is None else data.hex())
    elif kind == "skip":
        recv_exact(conn, int(arg))
    elif kind == "recvall":
        data = b""
        while True:
            try:
                piece = conn.recv(65536)
            except OSError:
                break
            if not piece:
                break
            data += piece
        log.append(data.hex())
    elif kind == "hello":
        greeting = recv_exact(conn, 1)
        conn.sendall(struct.pack("<BBII", 1, 0, int(arg), zlib.crc32(b"")))
        answer = recv_exact(conn, 2)
        log.append("eof" if answer is None or greeting is None else answer.hex())
    elif kind == "greet":
        conn.sendall(b"\0")
    elif kind == "sleep":
        time.sleep(int(arg) / 1000)
    elif kind == "repeat":
        data, count = arg.split(":")
        conn.sendall(bytes.fromhex(data) * int(count))
    elif kind == "reset":
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        conn.close()
        return True
    elif kind == "close":
        conn.close()
        return True
    return False


def framed_connect(port, version=0x01000000):
    conn = socket.create_connection(("127.0.0.1", port), timeout=30)
    if recv_exact(conn, 1) is None:
        return None
    conn.sendall(struct.pack("<BBII", 1, 0, version, zlib.crc32(b"")))
    answer = recv_exact(conn, 2)
    if answer != b"\0\0":
        return None
    return conn


def message_frame(name, data):
    name = name.encode() + b"\0"
    return MAGIC + struct.pack("<II", 15 + len(name) + len(data), len(name)) + b"\1" + name + data


def read_frame(conn):
    header = recv_exact(conn, 15)
    if header is None or header[:6] != MAGIC:
        return None
    total, name_size = struct.unpack("<II", header[6:14])
    rest = recv_exact(conn, total - 15)
    if rest is None:
        return None
    return rest[:name_size - 1].decode(), rest[name_size:]


def load_client(conn, index, messages, seed, results):
    rng = random.Random(seed * 1000 + index)
    resetter = index % 2 == 1
    reset_at = rng.randrange(messages) if resetter else -1
    try:
        for m in range(messages):
            size = rng.choice([1, 2, 100, 4096, 65536 - 1, rng.randrange(1, 65536)])
            text = bytes(rng.randrange(1, 256) for _ in range(min(size, 64))) * (size // 64 + 1)
            text = text[:size] + b"\0"
            frame = message_frame("m%d" % m, text)
            if m == reset_at:
                conn.sendall(frame[:rng.randrange(1, len(frame))])
                conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                conn.close()
                results[index] = "reset"
                return
            conn.sendall(frame)
            echoed = read_frame(conn)
            if echoed != ("m%d" % m, text):
                results[index] = "wrong echo at %d" % m
                return
        conn.close()
        results[index] = "ok"
    except OSError as error:
        results[index] = "error %s" % error


def run_load(port, clients, messages, seed, log):
    # The clients connect one after another, each once the server has taken
    # the one before: the server listens with a backlog of 4, and thirty
    # connects at once overflow it, so the kernel drops SYNs and a client can
    # wait out its retries (1, 3, 7, 15, 31 s) on a slow machine. The load
    # is the thirty connections talking at once, which follows.
    results = ["none"] * clients
    conns = []
    for i in range(clients):
        try:
            conn = framed_connect(port)
        except OSError as error:
            conn = None
            results[i] = "error %s" % error
        if conn is None and results[i] == "none":
            results[i] = "handshake failed"
        conns.append(conn)
    threads = [threading.Thread(target=load_client, args=(conns[i], i, messages, seed, results))
               for i in range(clients) if conns[i] is not None]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    log.extend(results)


def run_silent(port, count, seconds, log):
    conns = [socket.create_connection(("127.0.0.1", port)) for _ in range(count)]
    time.sleep(seconds)
    for conn in conns:
        conn.close()
    log.append("done")


def run_program(args, log):
    import hashlib
    import subprocess
    outputs = [a[4:] for a in args if a.startswith("OUT=")]
    command = [a for a in args if not a.startswith("OUT=")]
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=100)
    log.append(str(done.returncode))
    for path in outputs:
        try:
            with open(path, "rb") as data:
                log.append(hashlib.sha256(data.read()).hexdigest())
        except OSError:
            log.append("missing")


def detach():
    """Lets go of what the starting program's process left open: its output
    pipe (a test runner waits for it to close) and its other descriptors."""
    null = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(null, fd)
    os.closerange(3, 4096)


def main():
    detach()
    ready, log_path, mode = sys.argv[1:4]
    args = sys.argv[4:]
    start_watchdog(120)
    log = []
    if mode == "server":
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        write_ready(ready, "%d %d" % (listener.getsockname()[1], os.getpid()))
        conn, _ = listener.accept()
        run_steps(conn, args, log)
    elif mode == "client":
        write_ready(ready, "0 %d" % os.getpid())
        conn = socket.create_connection(("127.0.0.1", int(args[0])))
        run_steps(conn, args[1:], log)
    elif mode == "load":
        write_ready(ready, "0 %d" % os.getpid())
        run_load(int(args[0]), int(args[1]), int(args[2]), int(args[3]), log)
    elif mode == "silent":
        write_ready(ready, "0 %d" % os.getpid())
        run_silent(int(args[0]), int(args[1]), float(args[2]), log)
    elif mode == "run":
        write_ready(ready, "0 %d" % os.getpid())
        run_program(args, log)
    write_ready(log_path, "\n".join(log) + "\n")


if __name__ == "__main__":
    main()

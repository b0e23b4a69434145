#!/usr/bin/python3
"""An HTTP/1.0 peer for the network client tests, run on 127.0.0.1.

    http_peer.py READY LOG ROOT

READY gets "port pid" once the peer listens. Every request is appended to
LOG as it comes: its request line, its header lines and, for a POST, the
body as hex, then an empty line. Paths:
    /data/N               200, N bytes of the fixed pattern, with a length
    /status/CODE          that status, a short error page, with a length
    /cut/ANNOUNCED/SENT   200 announcing ANNOUNCED bytes, SENT sent, closed
    /nolength/N           200, N pattern bytes, no length, closed
    /slow/N/MS            200, N pattern bytes in 1 KiB pieces MS apart
    /file/NAME            200, the bytes of ROOT/NAME (404 when missing)
    /raw/NAME             the bytes of ROOT/NAME sent as the whole answer
Anything else is a 404. The peer ends when its parent goes or after 300 s.
"""
import http.server
import os
import sys
import threading
import time

from peer_common import start_watchdog, write_ready

LOCK = threading.Lock()


def pattern(n):
    return bytes(((i * 13 + (i >> 11)) & 255) for i in range(n))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def record(self, body=b""):
        lines = [self.requestline] + [
            "%s: %s" % (k, v) for k, v in self.headers.items()]
        if body:
            lines.append("BODY " + body.hex())
        with LOCK:
            with open(self.server.log_path, "a") as out:
                out.write("\n".join(lines) + "\n\n")

    def answer(self, code, body, length=True):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.record(body)
        self.answer(200, b"posted " + body)

    def do_GET(self):
        self.record()
        parts = self.path.split("?")[0].strip("/").split("/")
        kind, args = parts[0], parts[1:]
        try:
            self.route(kind, args)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def route(self, kind, args):
        if kind == "data":
            self.answer(200, pattern(int(args[0])))
        elif kind == "status":
            code = int(args[0])
            self.answer(code, b"error page %d" % code)
        elif kind == "cut":
            self.send_response(200)
            self.send_header("Content-Length", args[0])
            self.end_headers()
            self.wfile.write(pattern(int(args[1])))
            self.wfile.flush()
            self.close_connection = True
        elif kind == "nolength":
            self.answer(200, pattern(int(args[0])), length=False)
        elif kind == "slow":
            data = pattern(int(args[0]))
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            for at in range(0, len(data), 1024):
                self.wfile.write(data[at:at + 1024])
                self.wfile.flush()
                time.sleep(int(args[1]) / 1000.0)
        elif kind in ("file", "raw"):
            path = os.path.join(self.server.root, os.path.basename(args[0]))
            if not os.path.isfile(path):
                self.answer(404, b"no such file")
                return
            with open(path, "rb") as source:
                data = source.read()
            if kind == "raw":
                self.wfile.write(data)
            else:
                self.answer(200, data)
        else:
            self.answer(404, b"not here")


def main():
    ready, log_path, root = sys.argv[1:4]
    start_watchdog(300)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.log_path = log_path
    server.root = root
    open(log_path, "w").close()
    write_ready(ready, "%d %d" % (server.server_address[1], os.getpid()))
    server.serve_forever()


if __name__ == "__main__":
    main()

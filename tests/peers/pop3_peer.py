#!/usr/bin/python3
"""A POP3 peer for the mail client tests, run on 127.0.0.1.

    pop3_peer.py READY LOG ROOT LOGIN PASSWORD

READY gets "port pid" once the peer listens. At each login the peer takes
the files of ROOT whose names end in ".eml" or ".cut", in name order, as its
messages 1, 2, ...; RETR sends a ".eml" whole (CR LF lines, dot-stuffed,
then "."), but only the first half of a ".cut" file, after which it closes
the connection. USER and PASS accept only the given pair. LOG gets one line
per command received. The peer ends when its parent goes or after 300 s.
"""
import os
import socketserver
import sys

from peer_common import start_watchdog, write_ready


def messages(root):
    names = sorted(n for n in os.listdir(root) if n.endswith(".eml") or n.endswith(".cut"))
    return [os.path.join(root, n) for n in names]


def stuffed(raw):
    lines = raw.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return b"".join((b"." + line if line.startswith(b".") else line) + b"\r\n" for line in lines)


class Session(socketserver.StreamRequestHandler):
    def reply(self, text):
        self.wfile.write(text.encode("latin-1") + b"\r\n")
        self.wfile.flush()

    def log(self, line):
        with open(self.server.log_path, "a") as out:
            out.write(line + "\n")

    def handle(self):
        server = self.server
        user = None
        files = []
        self.reply("+OK POP3 peer ready")
        for raw in self.rfile:
            command = raw.rstrip(b"\r\n").decode("latin-1")
            self.log(command)
            word, _, argument = command.partition(" ")
            word = word.upper()
            if word == "USER":
                user = argument
                self.reply("+OK")
            elif word == "PASS":
                if (user, argument) != (server.login, server.password):
                    self.reply("-ERR refused")
                    continue
                files = messages(server.root)
                self.reply("+OK logged in")
            elif word == "STAT":
                size = sum(os.path.getsize(f) for f in files)
                self.reply("+OK %d %d" % (len(files), size))
            elif word in ("RETR", "DELE"):
                number = int(argument) if argument.isdigit() else 0
                if not 1 <= number <= len(files):
                    self.reply("-ERR no such message")
                    continue
                if word == "DELE":
                    self.reply("+OK deleted")
                    continue
                with open(files[number - 1], "rb") as source:
                    data = source.read()
                self.reply("+OK %d octets" % len(data))
                if files[number - 1].endswith(".cut"):
                    self.wfile.write(stuffed(data)[:len(data) // 2])
                    self.wfile.flush()
                    return
                self.wfile.write(stuffed(data) + b".\r\n")
                self.wfile.flush()
            elif word == "QUIT":
                self.reply("+OK bye")
                return
            else:
                self.reply("-ERR unknown command")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ready, log_path, root, login, password = sys.argv[1:6]
    start_watchdog(300)
    server = Server(("127.0.0.1", 0), Session)
    server.log_path, server.root, server.login, server.password = log_path, root, login, password
    open(log_path, "w").close()
    write_ready(ready, "%d %d" % (server.server_address[1], os.getpid()))
    server.serve_forever()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""An SMTP peer (aiosmtpd) for the mail client tests, run on 127.0.0.1.

    smtp_peer.py READY LOG ROOT LOGIN PASSWORD [LOGIN PASSWORD...]

READY gets "port pid" once the peer listens. AUTH LOGIN accepts the given
pairs. A recipient whose address begins with "reject" gets a 550. LOG gets,
as things happen: "auth LOGIN ok|refused", "mail ADDRESS", "rcpt ADDRESS",
and for each message "message N", then what Python's email package reads
from it: "subject TEXT", "from TEXT", "to TEXT", "priority TEXT",
"body HEX" and "file NAME HEX" per attachment, then "end". The raw message
goes to ROOT/message_N.eml. The peer ends when its parent goes or after
300 s.
"""
import asyncio
import email
import email.policy
import os
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

from peer_common import start_watchdog, write_ready


class Handler:
    def __init__(self, log_path, root):
        self.log_path = log_path
        self.root = root
        self.count = 0

    def log(self, *lines):
        with open(self.log_path, "a") as out:
            out.write("".join(line + "\n" for line in lines))

    async def handle_MAIL(self, server, session, envelope, address, options):
        envelope.mail_from = address
        self.log("mail " + address)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        self.log("rcpt " + address)
        if address.startswith("reject"):
            return "550 no such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        raw = envelope.original_content
        with open(os.path.join(self.root, "message_%d.eml" % self.count), "wb") as out:
            out.write(raw)
        message = email.message_from_bytes(raw, policy=email.policy.compat32)
        lines = ["message %d" % self.count,
                 "subject " + str(message["Subject"]),
                 "from " + str(message["From"]),
                 "to " + str(message["To"]),
                 "priority " + str(message["X-Priority"])]
        for part in message.walk():
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            name = part.get_filename()
            if name is None:
                lines.append("body " + payload.hex())
            else:
                lines.append("file %s %s" % (name, payload.hex()))
        lines.append("end")
        self.log(*lines)
        return "250 Message accepted"


def main():
    ready, log_path, root = sys.argv[1:4]
    pairs = sys.argv[4:]
    accepted = set(zip(pairs[0::2], pairs[1::2]))
    start_watchdog(300)
    handler = Handler(log_path, root)

    def authenticator(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = auth_data.login.decode("latin-1")
        password = auth_data.password.decode("latin-1")
        ok = (login, password) in accepted
        handler.log("auth %s %s" % (login, "ok" if ok else "refused"))
        return AuthResult(success=ok, handled=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    factory = lambda: SMTP(handler, hostname="peer.test", authenticator=authenticator,
                           auth_required=False, auth_require_tls=False, loop=loop)
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    open(log_path, "w").close()
    write_ready(ready, "%d %d" % (server.sockets[0].getsockname()[1], os.getpid()))
    loop.run_forever()


if __name__ == "__main__":
    main()

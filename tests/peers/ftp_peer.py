#!/usr/bin/python3
"""An FTP peer (pyftpdlib) for the upload tests, run on 127.0.0.1.

    ftp_peer.py READY LOG ROOT LOGIN PASSWORD

READY gets "port pid" once the peer listens; the user LOGIN with PASSWORD
may write into ROOT. LOG gets one line per file received: "received NAME".
The peer ends when its parent goes or after 300 s.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from peer_common import start_watchdog, write_ready


def main():
    ready, log_path, root, login, password = sys.argv[1:6]
    start_watchdog(300)
    authorizer = DummyAuthorizer()
    authorizer.add_user(login, password, root, perm="elradfmw")

    class Handler(FTPHandler):
        def on_file_received(self, path):
            with open(log_path, "a") as out:
                out.write("received %s\n" % os.path.basename(path))

    Handler.authorizer = authorizer
    Handler.masquerade_address = None
    Handler.passive_ports = None
    import logging
    logging.disable(logging.CRITICAL)
    server = FTPServer(("127.0.0.1", 0), Handler)
    open(log_path, "w").close()
    write_ready(ready, "%d %d" % (server.address[1], os.getpid()))
    server.serve_forever()


if __name__ == "__main__":
    main()

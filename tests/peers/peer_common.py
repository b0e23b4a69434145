"""What every test peer does: hand its files over whole and end itself when
the test that started it is gone."""
import os
import threading
import time


def write_ready(path, text):
    # The test polls for the file: it must never see it half written.
    temp = path + ".part"
    with open(temp, "w") as out:
        out.write(text)
    os.replace(temp, path)


def start_watchdog(seconds):
    """Ends the peer when its parent goes or after `seconds`, so that no peer
    outlives a test that crashed or hung."""
    def watch():
        parent = os.getppid()
        start = time.time()
        while time.time() - start < seconds:
            if os.getppid() != parent:
                os._exit(3)
            time.sleep(0.2)
        os._exit(4)
    threading.Thread(target=watch, daemon=True).start()


def recv_exact(conn, n):
    """Exactly n bytes from the socket, or None once the other side closed."""
    data = b""
    while len(data) < n:
        piece = conn.recv(n - len(data))
        if not piece:
            return None
        data += piece
    return data

#!/usr/bin/python3
"""Reads what the make mode wrote in the test program's run, as another
reader would: checks the package's signature with the public key, reads
the compressed package and compares its entries with the folder's files
(all but the top-level Update.exe), and checks the descriptor's lines.

    check_made.py TEMP_DIR

TEMP_DIR holds made/ (the folder packed), made.bin, made.upd, made.key.
"""
import os
import struct
import sys
import zlib

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.utils import encode_dss_signature

MAGIC = b"MVKSIG1\0"


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def unpack_blocks(data):
    if not data:
        return b""
    blocks = struct.unpack_from("<I", data, 0)[0]
    at, out = 4, bytearray()
    for _ in range(blocks):
        raw, packed = struct.unpack_from("<II", data, at)
        at += 8
        piece = zlib.decompress(data[at:at + packed])
        if len(piece) != raw:
            fail("block length")
        out += piece
        at += packed
    return bytes(out)


def read_package(body):
    if body[:4] != b"SRES":
        fail("magic")
    flags = struct.unpack_from("<I", body, 4)[0]
    at, entries = 8, {}
    while True:
        size = struct.unpack_from("<I", body, at)[0]
        at += 4
        if size == 0xFFFFFFFF:
            break
        end = body.index(b"\0", at)
        name = body[at:end].decode("latin-1")
        at = end + 1
        stored = body[at:at + size]
        at += size
        entries[name] = unpack_blocks(stored) if flags & 0xFF else stored
    if at != len(body):
        fail("bytes after the end marker")
    return entries


def main():
    temp = sys.argv[1]
    data = open(os.path.join(temp, "made.bin"), "rb").read()
    if data[-8:] != MAGIC:
        fail("no trailer")
    sig = data[-72:-8]
    vlen = struct.unpack_from("<I", data, len(data) - 76)[0]
    version = data[len(data) - 76 - vlen:len(data) - 76]
    body = data[:len(data) - 76 - vlen]
    line = open(os.path.join(temp, "made.key")).read().strip()
    xy = bytes.fromhex(line.split(" ")[2])
    key = ec.EllipticCurvePublicNumbers(int.from_bytes(xy[:32], "big"), int.from_bytes(xy[32:], "big"),
                                        ec.SECP256R1()).public_key()
    der = encode_dss_signature(int.from_bytes(sig[:32], "big"), int.from_bytes(sig[32:], "big"))
    try:
        key.verify(der, body + version + struct.pack("<I", vlen) + MAGIC, ec.ECDSA(hashes.SHA256()))
    except Exception:
        fail("signature")
    entries = read_package(body)
    root = os.path.join(temp, "made")
    expected = {}
    for folder, _, files in os.walk(root):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), root).replace("/", "\\")
            if rel.lower() == "update.exe":
                continue
            expected[rel] = open(os.path.join(folder, name), "rb").read()
    if entries != expected:
        fail("entries %s != %s" % (sorted(entries), sorted(expected)))
    descriptor = open(os.path.join(temp, "made.upd"), "rb").read()
    want = version + b"\r\n" + str(len(data)).encode() + b"\r\n"
    if descriptor != want:
        fail("descriptor %r != %r" % (descriptor, want))
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()

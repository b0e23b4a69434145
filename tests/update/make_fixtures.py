#!/usr/bin/python3
"""Fixtures that another signer makes: a throwaway P-256 key pair from
Python's cryptography package and an update package signed with it.

    make_fixtures.py OUT_DIR

Writes OUT_DIR/python.key (the public key file), OUT_DIR/python.private
(the signing key file) and OUT_DIR/python.bin: an uncompressed package of
"hello.txt" and "sub\\deep.txt", version "9.1", with its signature trailer.
"""
import os
import struct
import sys

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.utils import decode_dss_signature

MAGIC = b"MVKSIG1\0"
FILES = [(b"hello.txt", b"hello from python\r\n"), (b"sub\\deep.txt", bytes(range(256)) * 3)]


def package(files):
    out = bytearray(b"SRES" + struct.pack("<I", 0))
    for name, data in files:
        out += struct.pack("<I", len(data)) + name + b"\0" + data
    out += struct.pack("<I", 0xFFFFFFFF)
    return bytes(out)


def sign(key, body, version):
    der = key.sign(body + version + struct.pack("<I", len(version)) + MAGIC, ec.ECDSA(hashes.SHA256()))
    r, s = decode_dss_signature(der)
    return body + version + struct.pack("<I", len(version)) + r.to_bytes(32, "big") + s.to_bytes(32, "big") + MAGIC


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    key = ec.generate_private_key(ec.SECP256R1())
    numbers = key.private_numbers()
    x = numbers.public_numbers.x.to_bytes(32, "big")
    y = numbers.public_numbers.y.to_bytes(32, "big")
    d = numbers.private_value.to_bytes(32, "big")
    with open(os.path.join(out, "python.key"), "w", newline="") as f:
        f.write("MVKUPD1 P256 " + (x + y).hex().upper() + "\r\n")
    with open(os.path.join(out, "python.private"), "w", newline="") as f:
        f.write("MVKUPD1 P256 PRIVATE " + (x + y + d).hex().upper() + "\r\n")
    with open(os.path.join(out, "python.bin"), "wb") as f:
        f.write(sign(key, package(FILES), b"9.1"))


if __name__ == "__main__":
    main()

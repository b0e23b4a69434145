#!/usr/bin/env python3
"""Reads the source editor's HTML copies (html-N.html beside html-N.src in the
given folder) with Python's HTML parser and checks that the text a browser
shows is exactly the source: line breaks only at <br>, a tab as four spaces,
a no-break space read as a space, and only the exporter's own tags."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from html_text import TextReader, check_copies  # noqa: E402


class Reader(TextReader):
    def __init__(self):
        super().__init__({"font"})


def expected(page, source):
    # A tab shows as four spaces; a no-break space of the source reads
    # as a space like those the copy writes.
    return source.replace("\r\n", "\n").replace("\t", "    ").replace("\xa0", " ") + "\n"


def main():
    return check_copies(sys.argv[1], Reader, expected, "their sources")


if __name__ == "__main__":
    sys.exit(main())

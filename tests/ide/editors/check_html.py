#!/usr/bin/env python3
"""Reads the source editor's HTML copies (html-N.html beside html-N.src in the
given folder) with Python's HTML parser and checks that the text a browser
shows is exactly the source: line breaks only at <br>, a tab as four spaces,
a no-break space read as a space, and only the exporter's own tags."""
import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from html_text import TextReader, read_shown  # noqa: E402


class Reader(TextReader):
    def __init__(self):
        super().__init__({"font"})


def main():
    folder = sys.argv[1]
    pages = sorted(glob.glob(os.path.join(folder, "html-*.html")))
    if not pages:
        print("no HTML copies in", folder)
        return 1
    failures = 0
    for page in pages:
        with open(page, "rb") as f:
            markup = f.read().decode("cp1252")
        with open(page[:-5] + ".src", "rb") as f:
            source = f.read().decode("cp1252")
        reader = Reader()
        shown = read_shown(markup, reader)
        # A tab shows as four spaces; a no-break space of the source reads
        # as a space like those the copy writes.
        want = source.replace("\r\n", "\n").replace("\t", "    ").replace("\xa0", " ") + "\n"
        if shown != want or reader.foreign:
            failures += 1
            print(os.path.basename(page), "reads", repr(shown), "instead of", repr(want), reader.foreign)
    print(len(pages) - failures, "of", len(pages), "HTML copies read back as their sources")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Reads the visual code's HTML copies (visual-html/html-*.html beside the
plain-text copy of the same lines, html-*.src) with Python's HTML parser and
checks that the text a browser shows is the plain copy: line breaks only at
<br>, an indent level as four spaces (four no-break spaces, or the guide
columns' spans), no tags but the copy's own, and in the copy with guide
lines no end lines."""
import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from html_text import TextReader, read_shown  # noqa: E402


class Reader(TextReader):
    def __init__(self):
        super().__init__({"font", "span"})

    def start_tag(self, tag, attrs):
        # A level of the guide columns: a plain 32-pixel span, or the
        # 27 + 1 + 4 pixels with the guide line in the middle.
        if tag == "span":
            style = dict(attrs).get("style") or ""
            if "width: 32px" in style or "width: 1px" in style:
                self.text.append("    ")
        return False


def main():
    folder = os.path.join(sys.argv[1], "visual-html")
    pages = sorted(glob.glob(os.path.join(folder, "html-*.html")))
    if not pages:
        print("no HTML copies in", folder)
        return 1
    failures = 0
    for page in pages:
        with open(page, "rb") as f:
            markup = f.read().decode("cp1252")
        with open(page[:-5] + ".src", "rb") as f:
            plain = f.read().decode("cp1252")
        reader = Reader()
        shown = read_shown(markup, reader)
        want = plain.replace("\r\n", "\n").replace("\t", "    ")
        # The copy with guide lines writes no end lines: the guides show
        # where a block ends.
        if os.path.basename(page).startswith("html-5-"):
            want = "\n".join(line for line in want.split("\n") if line.strip() != "end")
        if shown != want or reader.foreign:
            failures += 1
            print(os.path.basename(page), "reads", repr(shown), "instead of", repr(want), reader.foreign)
    print(len(pages) - failures, "of", len(pages), "HTML copies read back as the plain copy")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Reads the visual code's HTML copies (visual-html/html-*.html beside the
plain-text copy of the same lines, html-*.src) with Python's HTML parser and
checks that the text a browser shows is the plain copy: line breaks only at
<br>, an indent level as four spaces (four no-break spaces, or the guide
columns' spans), no tags but the copy's own, and in the copy with guide
lines no end lines."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from html_text import TextReader, check_copies  # noqa: E402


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


def expected(page, plain):
    want = plain.replace("\r\n", "\n").replace("\t", "    ")
    # The copy with guide lines writes no end lines: the guides show
    # where a block ends.
    if os.path.basename(page).startswith("html-5-"):
        want = "\n".join(line for line in want.split("\n") if line.strip() != "end")
    return want


def main():
    return check_copies(os.path.join(sys.argv[1], "visual-html"), Reader, expected, "the plain copy")


if __name__ == "__main__":
    sys.exit(main())

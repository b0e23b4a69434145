#!/usr/bin/env python3
"""Reads the application page (application.htm in the given folder) with
Python's HTML parser and checks that the text a browser shows is the plain
text of the same classes (application.txt beside it): the page draws
indentation as guide lines and closes blocks by them, so the plain text's
leading tabs and its "end" lines are the only things a reader does not
see. Only the page's own tags may occur."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from html_text import TextReader, read_shown  # noqa: E402

PAGE_TAGS = {"font", "br", "span", "table", "tr", "td"}



class Reader(TextReader):
    def __init__(self):
        super().__init__(PAGE_TAGS)


def seen(plain):
    lines = plain.replace("\r\n", "\n").split("\n")
    return "\n".join(line.lstrip("\t") for line in lines if line.strip("\t") != "end")


def main():
    folder = sys.argv[1]
    page_path = os.path.join(folder, "application.htm")
    text_path = os.path.join(folder, "application.txt")
    if not os.path.exists(page_path) or not os.path.exists(text_path):
        print("no application page in", folder)
        return 1
    with open(page_path, "rb") as f:
        markup = f.read().decode("cp1252")
    with open(text_path, "rb") as f:
        plain = f.read().decode("cp1252")
    reader = Reader()
    shown = read_shown(markup, reader)
    want = seen(plain)
    if shown != want or reader.foreign:
        print("the page reads\n" + repr(shown) + "\ninstead of\n" + repr(want), reader.foreign)
        return 1
    print("the application page reads as the plain text of its", plain.count("\r\n") + 1, "lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())

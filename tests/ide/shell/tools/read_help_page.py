#!/usr/bin/env python3
"""Reads a generated member page with Python's HTML parser and checks that
the escaped names and default come back as the texts they stand for."""
import sys
from html.parser import HTMLParser


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.where = []
        self.heading = ""
        self.syntax = ""
        self.charset = ""

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.where.append((tag, attrs.get("class", "")))
        if tag == "meta":
            self.charset = attrs.get("content", "")

    def handle_endtag(self, tag):
        while self.where:
            if self.where.pop()[0] == tag:
                break

    def handle_data(self, data):
        tags = [t for t, _ in self.where]
        classes = [c for _, c in self.where]
        if "h1" in tags and "span" not in tags:
            self.heading += data
        if "indent code" in classes:
            self.syntax += data


def main():
    page = Page()
    with open(sys.argv[1], encoding="cp1252") as text:
        page.feed(text.read())
    checks = [
        ("heading", page.heading.replace("\xa0", " ").strip(), 'O<d>d&"'),
        ("syntax", page.syntax.replace("\xa0", " "), 'Shape.O<d>d&"(    String a<b&"c" = "<i>&amp;")'),
        ("charset", page.charset, "text/html; charset=windows-1252"),
    ]
    failed = False
    for name, got, want in checks:
        if got != want:
            print(f"{name}: got {got!r}, want {want!r}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

"""Reads every page of the documentation folder with Python's HTML parser:
each href and src (anchors too) must name a file inside the folder, an
anchor must be an id or name in its page, and no page may carry the mark of
a missing page.

    check_docs.py <documentation folder>
"""
import os
import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []
        self.anchors = set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value is not None:
                self.links.append((tag, value))
            if name in ("id", "name") and value:
                self.anchors.add(value)


def read(path):
    page = Page()
    with open(path, encoding="cp1252") as f:
        text = f.read()
    page.feed(text)
    page.close()
    return page, text


def main(folder):
    folder = os.path.realpath(folder)
    names = sorted(n for n in os.listdir(folder) if n.endswith(".htm"))
    if "index.htm" not in names:
        print("no index.htm in", folder)
        return 1
    pages = {}
    texts = {}
    for name in names:
        pages[name], texts[name] = read(os.path.join(folder, name))
    faults = []
    links = 0
    for name, page in pages.items():
        if "TODO" in texts[name]:
            faults.append(f"{name}: carries TODO")
        for tag, link in page.links:
            links += 1
            parts = urlsplit(link)
            if parts.scheme or parts.netloc or link.startswith(("/", "\\")):
                faults.append(f"{name}: <{tag}> leads outside the folder: {link}")
                continue
            target = unquote(parts.path) or name
            full = os.path.realpath(os.path.join(folder, target))
            if os.path.dirname(full) != folder or not os.path.isfile(full):
                faults.append(f"{name}: <{tag}> names a missing file: {link}")
                continue
            if parts.fragment:
                anchors = pages[target].anchors if target in pages else set()
                if unquote(parts.fragment) not in anchors:
                    faults.append(f"{name}: no anchor {parts.fragment} in {target}")
    for fault in faults[:40]:
        print(fault)
    print(f"{len(pages)} pages, {links} links, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

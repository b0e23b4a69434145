# Parses the document that sdk_core_tests wrote with Python's expat, as a
# reader other than the system's own, and checks what it holds.
import sys
import xml.parsers.expat

path = sys.argv[1]
found = {"attrs": None, "paths": [], "text": "", "depth": 0, "deepest": 0}


def start(name, attrs):
    found["depth"] += 1
    found["deepest"] = max(found["deepest"], found["depth"])
    if name == "project":
        found["attrs"] = attrs
    if name == "path":
        found["paths"].append(attrs["value"])


def end(name):
    found["depth"] -= 1


def text(data):
    found["text"] += data


parser = xml.parsers.expat.ParserCreate()
parser.StartElementHandler = start
parser.EndElementHandler = end
parser.CharacterDataHandler = text
with open(path, "rb") as f:
    parser.ParseFile(f)

checks = [
    (found["attrs"], {"title": 'Caf\u00e9 & "Bar" <1>'}),
    (found["paths"], ["b.txt", "C:\\d\u00e9j\u00e0\\a.txt", "b.txt"]),
    (found["text"].strip(), 'na\u00efve <tag> & "quoted" \u20ac'),
    (found["deepest"], 22),
]
failed = [(got, want) for got, want in checks if got != want]
for got, want in failed:
    print("got %r, want %r" % (got, want))
sys.exit(1 if failed else 0)

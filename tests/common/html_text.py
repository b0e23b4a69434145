"""What a browser shows of a page the system wrote: the text with line
breaks only at <br>, a no-break space read as a space, and the tags that do
not belong to the writer's own set collected, so a check can refuse them."""
import glob
import html.parser
import os


class TextReader(html.parser.HTMLParser):
    def __init__(self, own_tags):
        super().__init__(convert_charrefs=True)
        self.own_tags = set(own_tags)
        self.text = []
        self.foreign = []

    def start_tag(self, tag, attrs):
        """Hook for a writer's own tags that show as text; true when taken."""
        return False

    def handle_starttag(self, tag, attrs):
        if tag == "br":
            self.text.append("\n")
        elif not self.start_tag(tag, attrs) and tag not in self.own_tags:
            self.foreign.append(tag)

    def handle_endtag(self, tag):
        if tag not in self.own_tags:
            self.foreign.append("/" + tag)

    def handle_data(self, data):
        # Raw line breaks are the markup's own.
        self.text.append(data.replace("\r", "").replace("\n", "").replace("\xa0", " "))

    def shown(self):
        return "".join(self.text)


def read_shown(markup, reader):
    reader.feed(markup)
    reader.close()
    return reader.shown()


def check_copies(folder, make_reader, expected, what):
    """Reads every html-*.html in `folder` with a reader from `make_reader`
    and compares the shown text with `expected(page, text of html-*.src)`.
    Prints each difference and a count; the exit code for the check."""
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
        reader = make_reader()
        shown = read_shown(markup, reader)
        want = expected(page, plain)
        if shown != want or reader.foreign:
            failures += 1
            print(os.path.basename(page), "reads", repr(shown), "instead of", repr(want), reader.foreign)
    print(len(pages) - failures, "of", len(pages), "HTML copies read back as", what)
    return 1 if failures else 0

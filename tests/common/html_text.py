"""What a browser shows of a page the system wrote: the text with line
breaks only at <br>, a no-break space read as a space, and the tags that do
not belong to the writer's own set collected, so a check can refuse them."""
import html.parser
import os
import sys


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

#!/usr/bin/env python3
"""Fills the page template with everything the page carries inline: the style
sheet, the page's help (its title and body, built from the one help source
for the page), the icons and the explosion picture (as data: addresses), and
the table of controls (the JSON text the program exports as taldrift_ui_table).
Emscripten then puts the program where the template says {{{ SCRIPT }}}, and
the page needs no other file.

What it fills in is written in ASCII alone (a character beyond it as its
escape: a character reference in the HTML, \\uXXXX in the JSON): a page of
ASCII alone is decoded several times faster by the browser (1 ms instead of
4 for the page's 320 KB)."""

import argparse
import base64
import html
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "..", "resources", "help"))
from make_help import built_help, write_if_changed  # noqa: E402


def data_url(path, mime):
    with open(path, "rb") as f:
        return "data:%s;base64,%s" % (mime, base64.b64encode(f.read()).decode("ascii"))


def html_ascii(text):
    """Text or an attribute's value of HTML, each character beyond ASCII as
    its numeric character reference."""
    return re.sub(r"[^\x00-\x7f]", lambda m: "&#%d;" % ord(m.group(0)), text)


def json_ascii(text):
    """A JSON text, each character beyond ASCII (they stand only in its
    strings) as its \\uXXXX escape, in UTF-16 as JSON counts them."""
    def escape(m):
        units = m.group(0).encode("utf-16-be")
        return "".join("\\u%04x" % int.from_bytes(units[i:i + 2], "big")
                       for i in range(0, len(units), 2))
    return re.sub(r"[^\x00-\x7f]", escape, text)


def help_parts(path):
    text = built_help(path, "page")
    title = re.search(r"<title>(.*?)</title>", text, re.S | re.I)
    body = re.search(r"<body[^>]*>(.*)</body>", text, re.S | re.I)
    if body is None:
        sys.exit("make_shell.py: %s has no <body>" % path)
    name = html.unescape(title.group(1).strip()) if title else "Help"
    return html_ascii(html.escape(name, quote=True)), html_ascii(body.group(1).strip())


def main():
    p = argparse.ArgumentParser()
    for name in ("template", "style", "help-document", "icon32", "icon64", "explode", "ui-table",
                 "output"):
        p.add_argument("--" + name, required=True)
    a = p.parse_args()

    with open(a.template, encoding="utf-8") as f:
        page = f.read()
    with open(a.style, encoding="utf-8") as f:
        style = f.read().strip()
    title, body = help_parts(a.help_document)
    with open(a.ui_table, encoding="utf-8") as f:
        # In a <script> element nothing may look like a tag: every "<" (there
        # are none outside the strings) is written as its JSON escape.
        ui_table = json_ascii(f.read().strip().replace("<", "\\u003c"))
    values = {
        "@STYLE@": style,
        "@HELP_TITLE@": title,
        "@HELP_BODY@": body,
        "@ICON32@": data_url(a.icon32, "image/png"),
        "@ICON64@": data_url(a.icon64, "image/png"),
        "@EXPLODE@": data_url(a.explode, "image/png"),
        "@UI_TABLE@": ui_table,
    }
    # One pass, so that nothing inserted is taken for a placeholder.
    page = re.sub("|".join(re.escape(k) for k in values), lambda m: values[m.group(0)], page)
    write_if_changed(a.output, page)


if __name__ == "__main__":
    main()

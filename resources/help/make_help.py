#!/usr/bin/env python3
"""Builds the help document of one front end from the one source,
resources/help/taldrift.html. What only one front end has stands between
<!--desktop--> and <!--/desktop-->, or <!--page--> and <!--/page-->: the
blocks of the front end asked for are kept (without their markers), those of
the other are left out. Everything else is the same in both."""

import argparse
import re
import sys

FRONT_ENDS = ("desktop", "page")
MARKER = re.compile(r"<!--(/?)(%s)-->\n?" % "|".join(FRONT_ENDS))


def build(text, front_end):
    out = []
    at = 0
    open_block = None
    keep = True
    for m in MARKER.finditer(text):
        closing, name = m.group(1) == "/", m.group(2)
        if closing != (open_block is not None) or (closing and name != open_block):
            line = text.count("\n", 0, m.start()) + 1
            raise ValueError("line %d: %s out of place" % (line, m.group(0).strip()))
        if keep:
            out.append(text[at:m.start()])
        at = m.end()
        open_block = None if closing else name
        keep = closing or name == front_end
    if open_block is not None:
        raise ValueError("<!--%s--> is never closed" % open_block)
    out.append(text[at:])
    return "".join(out)


def built_help(path, front_end):
    """The help of one front end, built from the source at path."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    try:
        return build(text, front_end)
    except ValueError as e:
        sys.exit("%s: %s" % (path, e))


def write_if_changed(path, text):
    """Writes text to path unless the file holds it already, so that what
    depends on the file is not built again for nothing."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--front-end", required=True, choices=FRONT_ENDS)
    p.add_argument("--source", required=True)
    p.add_argument("--output", required=True)
    a = p.parse_args()
    write_if_changed(a.output, built_help(a.source, a.front_end))


if __name__ == "__main__":
    main()

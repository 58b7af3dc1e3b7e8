#!/usr/bin/env python3
"""Moves the program out of the loader's base64 into the page's first script,
compressed: rewrites a page that Emscripten linked (-sSINGLE_FILE) in place.

The loader carries the WebAssembly module as one data: address in base64. This
takes the module from there, compresses it with raw deflate (level 9), checks
that it inflates to the same bytes, and puts it in base64 into an element of
its own (<script type="application/octet-stream" id="taldrift-program">)
followed by the script page/program_start.js, which reads it, where the page
says @PROGRAM_START@ (in its head). The loader's own copy is left empty: the
script hands the loader the compiled module (Module.instantiateWasm)."""

import argparse
import base64
import re
import sys
import zlib

LOADER_DATA = re.compile(r'(wasmBinaryFile\s*=\s*"data:application/octet-stream;base64,)'
                         r'([A-Za-z0-9+/=]*)(")')
PLACE = "<script>@PROGRAM_START@</script>"
DATA_ELEMENT = '<script type="application/octet-stream" id="taldrift-program">%s</script>'


def deflated(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    packed = packer.compress(data) + packer.flush()
    if zlib.decompress(packed, -15) != data:
        sys.exit("embed_program.py: the compressed program does not inflate to the program")
    return packed


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--page", required=True)
    p.add_argument("--start-script", required=True)
    a = p.parse_args()

    with open(a.page, encoding="utf-8") as f:
        page = f.read()
    with open(a.start_script, encoding="utf-8") as f:
        script = f.read()
    found = LOADER_DATA.findall(page)
    if len(found) != 1 or page.count(PLACE) != 1:
        sys.exit("embed_program.py: %s: expected one embedded program and one %s"
                 % (a.page, PLACE))
    program = base64.b64decode(found[0][1], validate=True)
    if program[:4] != b"\0asm":
        sys.exit("embed_program.py: %s: the embedded data is no WebAssembly module" % a.page)
    text = base64.b64encode(deflated(program)).decode("ascii")
    page = LOADER_DATA.sub(lambda m: m.group(1) + m.group(3), page)
    start = DATA_ELEMENT % text + "\n<script>\n" + script.strip() + "\n</script>"
    page = page.replace(PLACE, start)
    with open(a.page, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()

"""taldrift-check's CSV read back as a spreadsheet would: every field through
Python's csv module, no text field beginning as a formula, every number a
number, and the hostile names kept as they were typed.

usage: check_csv_fields.py TALDRIFT_CHECK RECORDS_DIR
"""
import csv
import io
import os
import subprocess
import sys

FORMULA_START = ("=", "+", "-", "@", "\t", "\r")
NUMBER_COLUMNS = ("time", "fuel", "score", "flights")

# The name each file of records/names was flown under, as the CSV must give
# it: a formula's first character behind an apostrophe, the characters that
# steer text or show as nothing as "?".
EXPECTED_NAMES = {
    "names/=cmd.taldrift": "'=HYPERLINK(\"http://example.com/?x\",\"click me\")",
    "names/+sum.taldrift": "'+1+1",
    "names/-minus.taldrift": "'-2+3",
    "names/@at.taldrift": "'@SUM(A1:A9)",
    "names/blank.taldrift": " =1+1",
    "names/comma.taldrift": "Zo\u00eb, \"Z\" Smith",
    "names/rlo.taldrift": "?Ann?",
    "names/marks.taldrift": "A?n?n??????e",
    "names/wide.taldrift": "\u738b\u5c0f\u660e",
    "names/emoji.taldrift": "\U0001F680\U0001F680 Rocket",
    "names/combining.taldrift": "Zoe\u0301 Ba\u0308r",
    "names/long.taldrift": "Maximiliane-Alexandra von Hohenberg",
    "names/longwide.taldrift": "\u738b" * 20,
}


def main():
    checker, records = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    # The hostile names; a class with malformed files, whose details quote
    # lines; hostile file names named one by one.
    hostile_files = ["=cmd.taldrift", "+sum.taldrift", "-minus.taldrift", "@at.taldrift"]
    runs = [("names", ["--csv", "names"]),
            ("class", ["--csv", "class"]),
            ("names/files", ["--csv", "--"] + hostile_files)]
    for place, args in runs:
        cwd = records + "/" + place.split("/")[0] if place == "names/files" else records
        run = subprocess.run([checker] + args, cwd=cwd, capture_output=True)
        rows = list(csv.DictReader(io.StringIO(run.stdout.decode("utf-8"), newline="")))
        if not rows:
            failures.append(f"{place}: no rows")
        for row in rows:
            for column, field in row.items():
                if column in NUMBER_COLUMNS:
                    if field and not field.isdigit():
                        failures.append(f"{row['file']}: {column} {field!r} is not a number")
                elif field.startswith(FORMULA_START):
                    failures.append(f"{row['file']}: {column} {field!r} begins as a formula")
        if place == "names":
            got = {row["file"]: row["name"] for row in rows}
            if got != EXPECTED_NAMES:
                failures.append(f"names: {got!r}, expected {EXPECTED_NAMES!r}")
        if place == "names/files":
            got = [row["file"] for row in rows]
            expected = ["'" + name for name in hostile_files]
            if got != expected:
                failures.append(f"file names: {got!r}, expected {expected!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Builds a large meteorological RINEX file for bench_readmet from a real one.

The header of the source file is written once; then its records are repeated, each copy shifted by
one more day, until the output holds at least the requested size. Records of RINEX 2 files keep
their two-digit years.

    python3 bench/make_large_met.py SOURCE OUTPUT [MEGABYTES]   (default 100)
"""
import datetime
import re
import sys

# First line of a record: " yyyy mm dd hh mm ss" (RINEX 3) or " yy mm dd hh mm ss" (RINEX 2).
RECORD3 = re.compile(r"^ (\d{4})((?: [ \d]\d){5})")
RECORD2 = re.compile(r"^ ([ \d]\d)((?: [ \d]\d){5})")


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("ascii", "replace").splitlines()


def shifted(line, shift, four_digits):
    match = (RECORD3 if four_digits else RECORD2).match(line)
    if not match:
        return line
    year = int(match.group(1))
    if not four_digits:
        year += 1900 if year >= 80 else 2000
    month, day, hour, minute, second = (int(x) for x in match.group(2).split())
    t = datetime.datetime(year, month, day, hour, minute, second) + shift
    if four_digits:
        head = " %4d" % t.year
    else:
        head = " %2d" % (t.year % 100)
    return head + " %2d %2d %2d %2d %2d" % (t.month, t.day, t.hour, t.minute, t.second) + line[match.end():]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, output = sys.argv[1], sys.argv[2]
    megabytes = float(sys.argv[3]) if len(sys.argv) > 3 else 100.0
    lines = read_lines(source)
    end = next(i for i, line in enumerate(lines) if line[60:].startswith("END OF HEADER"))
    header, body = lines[: end + 1], [line for line in lines[end + 1 :] if line.strip()]
    four_digits = float(header[0][:9]) >= 3.0
    target = int(megabytes * 1e6)
    written = 0
    copy = 0
    with open(output, "w", newline="\n") as out:
        for line in header:
            out.write(line + "\n")
            written += len(line) + 1
        while written < target:
            shift = datetime.timedelta(days=copy)
            for line in body:
                line = shifted(line, shift, four_digits)
                out.write(line + "\n")
                written += len(line) + 1
            copy += 1
    print("%s: %.1f MB, %d copies of %d lines" % (output, written / 1e6, copy, len(body)))


if __name__ == "__main__":
    main()

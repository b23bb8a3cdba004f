#!/usr/bin/env python3
"""Builds a large RINEX 3 navigation file for bench_readnav from a real one.

The header of the source file is written once; then its messages are repeated, each copy shifted by
one more day, until the output holds at least the requested size.

    python3 bench/make_large_nav.py SOURCE[.gz] OUTPUT [MEGABYTES]   (default 200)
"""
import datetime
import gzip
import sys


def read_lines(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return f.read().decode("ascii", "replace").splitlines()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, output = sys.argv[1], sys.argv[2]
    megabytes = float(sys.argv[3]) if len(sys.argv) > 3 else 200.0
    lines = read_lines(source)
    end = next(i for i, line in enumerate(lines) if line[60:].startswith("END OF HEADER"))
    header, body = lines[: end + 1], lines[end + 1 :]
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
                # First line of a message: system letter, satellite, then the time of clock.
                if line[:1] != " " and len(line) >= 23 and line[4:8].isdigit():
                    t = datetime.datetime(int(line[4:8]), int(line[8:11]), int(line[11:14]),
                                          int(line[14:17]), int(line[17:20]), int(line[20:23])) + shift
                    line = line[:4] + "%4d %02d %02d %02d %02d %02d" % (
                        t.year, t.month, t.day, t.hour, t.minute, t.second) + line[23:]
                out.write(line + "\n")
                written += len(line) + 1
            copy += 1
    print("%s: %.1f MB, %d copies of %d lines" % (output, written / 1e6, copy, len(body)))


if __name__ == "__main__":
    main()

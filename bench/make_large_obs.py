#!/usr/bin/env python3
"""Builds a large RINEX 3 observation file for bench_readobs from a real one.

The header of the source file is written once; then its epochs are repeated, each copy shifted by
one more day, until the output holds at least the requested size.

    python3 bench/make_large_obs.py SOURCE[.gz] OUTPUT [MEGABYTES]   (default 200)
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
                if line.startswith(">") and len(line) >= 18:
                    t = datetime.datetime(int(line[2:6]), int(line[6:9]), int(line[9:12]),
                                          int(line[12:15]), int(line[15:18])) + shift
                    line = "> %4d %02d %02d %02d %02d" % (t.year, t.month, t.day, t.hour, t.minute) + line[18:]
                out.write(line + "\n")
                written += len(line) + 1
            copy += 1
    print("%s: %.1f MB, %d copies of %d lines" % (output, written / 1e6, copy, len(body)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Builds a large meteorological file for the read benchmarks from a real one.

The header of the source file is written once; then its data records are repeated, each copy shifted
by one more day, until the output holds at least the requested size. Two-digit years (RINEX 2 and
3.00-3.01 layouts) and four-digit years (3.02 and later) are both kept in their own layout; a request
whose copies would reach years the readers refuse is stopped. 100 MB fit for met-302-gnsstk-85408.rnx
and met-211-abvi0010.rnx.

    python3 bench/make_large_met.py SOURCE[.gz] OUTPUT [MEGABYTES]   (default 100)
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
    megabytes = float(sys.argv[3]) if len(sys.argv) > 3 else 100.0
    lines = read_lines(source)
    end = next(i for i, line in enumerate(lines) if line[60:].startswith("END OF HEADER"))
    header, body = lines[: end + 1], lines[end + 1 :]
    # The year has four digits from 3.02 on.
    long_year = float(lines[0][:9]) >= 3.02
    year_width = 4 if long_year else 2
    stop = 1 + year_width + 15   # column 1 blank, the year, five fields of 3 columns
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
                # First line of a record: a blank, then the epoch; continuation lines start with 4 blanks.
                fields = line[1:stop].split()
                if line[:1] == " " and line[1:5] != "    " and len(fields) == 6 and all(f.isdigit() for f in fields):
                    year = int(fields[0])
                    if not long_year:
                        year += 2000 if year < 80 else 1900
                    t = datetime.datetime(year, *(int(f) for f in fields[1:])) + shift
                    if t.year > (2100 if long_year else 2079):
                        sys.exit("%s: the copies run past the years a reader takes; ask for fewer megabytes" % source)
                    year_text = "%4d" % t.year if long_year else "%02d" % (t.year % 100)
                    line = " " + year_text + " %2d %2d %2d %2d %2d" % (
                        t.month, t.day, t.hour, t.minute, t.second) + line[stop:]
                out.write(line + "\n")
                written += len(line) + 1
            copy += 1
    print("%s: %.1f MB, %d copies of %d lines" % (output, written / 1e6, copy, len(body)))


if __name__ == "__main__":
    main()

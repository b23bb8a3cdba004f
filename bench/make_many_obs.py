#!/usr/bin/env python3
"""Builds the inputs of bench_manyfiles from the real observation files.

FOLDER/files/ gets COUNT copies of the real observation files of less than 1 MB, taken in turn;
FOLDER/list.txt names them, one path a line, and FOLDER/all.rnx holds the same bytes in one file.

    python3 bench/make_many_obs.py REAL-DATA-FOLDER FOLDER [COUNT]   (default 2000)
"""
import glob
import os
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    real, folder = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    sources = sorted(path for path in glob.glob(os.path.join(real, "obs-3*.rnx"))
                     if os.path.getsize(path) < 1000000)
    if not sources:
        sys.exit("no observation files in " + real)
    contents = []
    for path in sources:
        with open(path, "rb") as f:
            contents.append(f.read())
    os.makedirs(os.path.join(folder, "files"), exist_ok=True)
    total = 0
    with open(os.path.join(folder, "all.rnx"), "wb") as whole, open(os.path.join(folder, "list.txt"), "w") as names:
        for index in range(count):
            data = contents[index % len(contents)]
            path = os.path.abspath(os.path.join(folder, "files", "obs%05d.rnx" % index))
            with open(path, "wb") as f:
                f.write(data)
            whole.write(data)
            names.write(path + "\n")
            total += len(data)
    print("%s: %d files of %d sources, %.1f MB" % (folder, count, len(sources), total / 1e6))


if __name__ == "__main__":
    main()

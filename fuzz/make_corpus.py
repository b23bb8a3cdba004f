#!/usr/bin/env python3
"""Rebuilds the seed corpora in fuzz/corpus from tests/data and small cuts of the real files.

  fuzz/make_corpus.py [REAL_DATA_DIR]

corpus/identify: one settings byte, then the first lines of a file.
corpus/read:     the 40-byte settings block of the reading targets (fuzz_read, fuzz_read_pause,
                 fuzz_copy_*), then one or more texts joined with 0x1E; cuts of a few KB.
corpus/write:    byte strings for the observation writer target (one op sequence each).
corpus/write-<type>: the same for the navigation, meteorological, auxiliary and SBAS writer targets.
corpus/copy-<type>:  the reading block and one text of that type, for fuzz_copy_<type> (nav, met,
                 aux, sbas); fuzz_copy_obs takes corpus/read.
Seeds are named after the file they come from; run it again after adding fixtures.
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
REAL = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "shared", "testdata", "real")
BLOCK = 40


def cut(data, limit):
    """The first lines of data, at most limit bytes, ending at a line end."""
    if len(data) <= limit:
        return data
    end = data.rfind(b"\n", 0, limit)
    return data[: end + 1] if end > 0 else data[:limit]


def block(options=0, options2=0, window=0, first=b"", last=b"", harness=b""):
    b = bytearray(BLOCK)
    b[0], b[1], b[2] = options, options2, window
    b[3:3 + len(first)] = first[:7]
    b[10:10 + len(last)] = last[:7]
    b[24:24 + len(harness)] = harness[:16]
    return bytes(b)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    sources = []
    data_dir = os.path.join(ROOT, "tests", "data")
    for name in sorted(os.listdir(data_dir)):
        if not os.path.isfile(os.path.join(data_dir, name)):
            continue   # fuzz/: the findings' reproducers
        with open(os.path.join(data_dir, name), "rb") as f:
            sources.append(("t-" + name, f.read()))
    if os.path.isdir(REAL):
        for name in sorted(os.listdir(REAL)):
            if not name.endswith(".rnx"):
                continue
            with open(os.path.join(REAL, name), "rb") as f:
                # Observation headers are long: the cut keeps the header and a few records.
                data = f.read(1 << 16)
            sources.append(("r-" + name, cut(data, 6000 if name.startswith("obs") else 3000)))

    identify = os.path.join(HERE, "corpus", "identify")
    read = os.path.join(HERE, "corpus", "read")
    for name, data in sources:
        write(identify, name, b"\x00" + cut(data, 400))
        write(read, name, block() + data)
    # Settings worth starting from: station index, scan only, windows, files, pauses and stops.
    obs = [d for n, d in sources if n.startswith("r-obs-30") and len(d) < 7000]
    if obs:
        o = obs[0]
        window = bytes([1, 16, 0, 14, 0, 0, 0])
        write(read, "s-dom", block(options=0x02) + o)
        write(read, "s-dom-scan", block(options=0x02, options2=0x02) + o)
        write(read, "s-clock-keepzero", block(options=0x14, options2=0x01) + o)
        write(read, "s-window", block(window=3, first=window, last=bytes([1, 16, 0, 14, 23, 59, 0])) + o)
        write(read, "s-files", block(options2=0x10) + o)
        write(read, "s-pause-every", block(harness=bytes([0] * 15 + [0]) [:15] + b"\x03") + o)
        write(read, "s-pause-at", block(options=0x02, harness=bytes([5, 0, 0, 9, 0, 4, 12, 0, 3, 40, 0, 1, 60, 0, 2, 7])) + o)
        write(read, "s-stop", block(harness=bytes([30, 0, 2])) + o)
        joined = b"\x1e".join(d for n, d in sources if n.startswith("t-obs"))
        write(read, "s-several", block(options=0x02) + joined)
        write(read, "s-several-null", block(options2=0x20, harness=b"") + joined)
    # Writer seeds: byte strings whose ops cover headers, epochs and files.
    write_dir = os.path.join(HERE, "corpus", "write")
    rng = random.Random(16)
    for i in range(8):
        ops = bytearray([0x07, 0x01, 11])
        for _ in range(60):
            ops.append(rng.choice([84, 136, 240, 32, 52, 250, 251, 67, 119, 171]))
            ops.extend(rng.getrandbits(8) for _ in range(rng.randint(4, 40)))
        write(write_dir, "w-%d" % i, bytes(ops))
    # Per type: a record op most of the time, the header and file ops now and then (see the
    # Step of write/writer_<type>.cpp and write/fuzz_write_metaux.h for the op numbers).
    writer_ops = {
        # records 0-95 by system, then header items, comments, OpenFile, Flush, message runs
        "nav": [0, 1, 2, 3, 4, 5, 96 + 15, 96 + 16, 96 + 17, 96 + 18, 96 + 19, 96 + 20, 96 + 14, 96 + 13, 96 + 23],
        # records below 80, then types, sensors, comments, SetHeader, WriteHeader, runs
        "met": [10, 20, 30, 80 + 18, 80 + 20, 80 + 21, 80 + 15, 80 + 16, 80 + 22, 80 + 25, 80 + 12, 80 + 27],
        "aux": [10, 20, 30, 80 + 18, 80 + 20, 80 + 21, 80 + 15, 80 + 16, 80 + 22, 80 + 12, 80 + 27],
        # records below 96, then comments and receivers (in-body records after the header), SetHeader
        "sbas": [10, 20, 30, 40, 96 + 15, 96 + 17, 96 + 19, 96 + 13, 96 + 12, 96 + 11, 96 + 22],
    }
    for kind, choices in writer_ops.items():
        folder = os.path.join(HERE, "corpus", "write-" + kind)
        for i in range(6):
            ops = bytearray([0x01, 0x00])
            for _ in range(40):
                ops.append(rng.choice(choices))
                ops.extend(rng.getrandbits(8) for _ in range(rng.randint(8, 60)))
            write(folder, "w-%d" % i, bytes(ops))
    # Copy seeds of each type: its fixtures and the cuts of its real files, with a few settings.
    for kind in ("nav", "met", "aux", "sbas"):
        folder = os.path.join(HERE, "corpus", "copy-" + kind)
        mine = [(n, d) for n, d in sources if n.startswith(("t-" + kind + "-", "r-" + kind + "-"))]
        for i, (name, data) in enumerate(mine):
            settings = bytes([0, (i * 7) & 0xFF, i & 0xFF])
            write(folder, name, settings + bytes(BLOCK - len(settings)) + data)


if __name__ == "__main__":
    main()

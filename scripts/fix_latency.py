#!/usr/bin/env python3
"""Time from a GPS fix's arrival to the map window showing it.

    zandor31 --latency-log painted.txt ...   # the tick (ms) of every map paint after a fix
    scripts/fix_latency.py painted.txt SURVEY.T31

The survey file stamps each position sentence group (its "!" trailer flagged
"p") with the tick at which the sentence's bytes arrived; the program's ticks
and the latency log come from the same clock. A fix counts from its stamp to
the first paint at or after it.
"""
import bisect
import statistics
import sys

RECORD = 27
WRAP = 1 << 32


def position_stamps(path):
    data = open(path, 'rb').read()
    out = []
    for i in range(0, len(data) - len(data) % RECORD, RECORD):
        r = data[i:i + RECORD]
        if r[0:1] == b'!' and r[7:8] == b'p' and r[26:27] == b'\n':
            try:
                out.append(int(r[16:26]))
            except ValueError:
                pass
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    painted = sorted(int(line) for line in open(sys.argv[1]) if line.strip())
    stamps = position_stamps(sys.argv[2])
    delays = []
    for s in stamps:
        k = bisect.bisect_left(painted, s)
        if k < len(painted) and painted[k] - s < 5000:
            delays.append((painted[k] - s) % WRAP)
    if not delays:
        sys.exit('no fix of the file was found in the paint log')
    delays.sort()
    print(f'fixes: {len(delays)} of {len(stamps)} recorded positions')
    print(f'fix to screen, ms: median {statistics.median(delays):.0f}, '
          f'90% {delays[int(0.9 * (len(delays) - 1))]}, max {delays[-1]}')


if __name__ == '__main__':
    main()

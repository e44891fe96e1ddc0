#!/usr/bin/env python3
"""Delay from an instrument frame's carriage return on the wire to its reading
record in the survey file.

    z31 sim --log-frames frames.txt ...            # "<steady ms> <frame> <lat> <lon>" per frame sent
    z31 log --latency-log written.txt --file F ... # "<reading number> <steady ms>" per record
    scripts/frame_latency.py frames.txt written.txt F

Both logs use the monotonic clock the program's ticks come from, so the times
compare across the two processes. The n-th reading of the run is the n-th
reading record of its part of the file; its frame text and tick (the moment
the logger had the carriage return) find the frame the simulator sent.
The frame in the simulator's log is the 12 characters after the first space
(a frame may hold spaces); the walker's latitude and longitude follow it.
"""
import statistics
import sys

RECORD = 27
FRAME = 12  # characters of an instrument frame, without its carriage return
WRAP = 1 << 32


def reading_records(path):
    data = open(path, 'rb').read()
    out = []
    for i in range(0, len(data) - len(data) % RECORD, RECORD):
        r = data[i:i + RECORD]
        if r[0:1] == b'T' and r[26:27] == b'\n':
            out.append((r[0:FRAME].decode('latin-1'), int(r[16:26])))
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sent = {}
    for line in open(sys.argv[1], encoding='latin-1'):
        ms, space, rest = line.rstrip('\n').partition(' ')
        if not space or len(rest) < FRAME:
            continue  # a line cut short as the simulator stopped
        sent.setdefault(rest[:FRAME], []).append(float(ms))
    written = {}
    for line in open(sys.argv[2]):
        n, ms = line.split()
        written[int(n)] = float(ms)
    records = reading_records(sys.argv[3])
    if not written or not records:
        sys.exit('nothing to match')
    # The run's readings are the last ones of the file (an appended file has others before).
    first = len(records) - max(written)
    total, wire, unmatched = [], [], 0
    for n, w in sorted(written.items()):
        if not 0 <= first + n - 1 < len(records):
            unmatched += 1
            continue
        text, tick = records[first + n - 1]
        best = None
        for s in sent.get(text, []):
            d = (tick - int(s)) % WRAP  # ms from sending to the logger's tick
            if d < 2000 and (best is None or d < best[0]):
                best = (d, s)
        if best is None:
            unmatched += 1
            continue
        total.append(w - best[1])
        wire.append(best[0])
    if not total:
        sys.exit('no reading matched a sent frame')
    total.sort()
    p95 = total[min(len(total) - 1, int(0.95 * len(total)))]
    print(f'readings matched: {len(total)}, unmatched: {unmatched}')
    print(f'carriage return sent -> record written: median {statistics.median(total):.2f} ms, '
          f'95th percentile {p95:.2f} ms, worst {total[-1]:.2f} ms')
    print(f'  of which sent -> tick of the carriage return (ms tick resolution): '
          f'median {statistics.median(wire):.0f} ms, worst {max(wire)} ms')


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Verdict of a soak run (scripts/soak.sh): readings against frames sent,
whole records, and the logger's resident memory over the run.

    scripts/soak_report.py OUTDIR [FRAMES_PER_READING]   (default 2, the default settings)

A reading is recorded for every FRAMES_PER_READING frames the logger
receives, so the frames the simulator sent between the run's "$STARTED"
and "PAUSED" events, divided by it, must match the reading records within
one, and within one more for each reconnection of the instrument (its frame
count starts afresh on the new port). Memory: the highest sample of the first five minutes against the
highest after them; flat means less than 5 % growth.
"""
import sys

RECORD = 27
WRAP = 1 << 32


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = sys.argv[1]
    per = int(sys.argv[2]) if len(sys.argv) == 3 else 2
    data = open(f'{out}/SOAK.T31', 'rb').read()
    ok = True
    whole = len(data) % RECORD == 0 and all(
        data[i + RECORD - 1:i + RECORD] == b'\n' for i in range(0, len(data), RECORD))
    started = paused = None
    readings = breaks = gps_breaks = positions = recons = 0
    for i in range(0, len(data) - len(data) % RECORD, RECORD):
        r = data[i:i + RECORD]
        kind = r[0:1]
        if kind == b'T':
            readings += 1
        elif kind == b'X':
            text = r[1:12].decode('latin-1').strip()
            tick = int(r[16:26])
            if text == '$STARTED' and started is None:
                started = tick
            elif text == 'PAUSED':
                paused = tick
            elif text.startswith('1CONN RECON'):
                recons += 1
            elif text.startswith('1CONN BRK'):
                breaks += 1
            elif text.startswith('GPS CONN BR'):
                gps_breaks += 1
        elif kind == b'!' and r[7:8] == b'p':
            positions += 1
    print(f'file: {len(data)} bytes, whole records: {"yes" if whole else "NO"}')
    ok &= whole
    if started is None or paused is None:
        print('no $STARTED / PAUSED pair in the file')
        sys.exit(1)
    span = (paused - started) % WRAP
    sent = 0
    for line in open(f'{out}/frames.txt', encoding='latin-1'):
        ms = int(float(line.split(' ', 1)[0])) % WRAP
        if (ms - started) % WRAP < span:
            sent += 1
    expected = sent // per
    print(f'logging for {span / 1000:.0f} s: {sent} frames sent, {readings} readings recorded '
          f'(expected {expected} at {per} frames a reading), {positions} position groups, '
          f'{breaks} instrument break events, {recons} reconnections, {gps_breaks} GPS break events')
    if abs(readings - expected) > 1 + recons:
        print('READINGS DO NOT MATCH THE FRAMES SENT')
        ok = False
    samples = [tuple(map(int, l.split())) for l in open(f'{out}/rss.txt') if l.strip()]
    if samples:
        early = max((kb for t, kb in samples if t <= 300), default=samples[0][1])
        late = [kb for t, kb in samples if t > 300]
        if late:
            growth = (max(late) - early) / early * 100
            print(f'RSS: {early / 1024:.1f} MB in the first 5 minutes, highest after them '
                  f'{max(late) / 1024:.1f} MB, at the end {late[-1] / 1024:.1f} MB ({growth:+.1f} %)')
            if growth > 5:
                print('RSS GREW')
                ok = False
        else:
            print(f'RSS: highest {early / 1024:.1f} MB (run shorter than 5 minutes)')
    print('soak: PASS' if ok else 'soak: FAIL')
    sys.exit(0 if ok else 1)


if __name__ == '__main__':
    main()

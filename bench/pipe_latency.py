#!/usr/bin/env python3
"""One start of an ispell pipe (the command given): the seconds from the start
to the banner line, then the median seconds from sending a line to the end of
its answer (the empty line), over LINES lines sent one after the other.
Prints: banner_seconds line_seconds"""
import os
import subprocess
import sys
import time

LINE = b"the quick brown fox jumps over the lazy dog again\n"


def main():
    lines = int(os.environ.get("LINES_SENT", "200"))
    start = time.perf_counter()
    p = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         bufsize=0)
    banner = p.stdout.readline()
    banner_seconds = time.perf_counter() - start
    if not banner.startswith(b"@(#)"):
        sys.exit("no banner from " + " ".join(sys.argv[1:]))
    times = []
    for _ in range(lines):
        t = time.perf_counter()
        p.stdin.write(LINE)
        while True:
            answer = p.stdout.readline()
            if answer in (b"\n", b""):
                break
            if not answer.startswith(b"*"):
                sys.exit("a word of the line was not correct: " + answer.decode("latin-1"))
        times.append(time.perf_counter() - t)
    p.stdin.close()
    p.wait()
    times.sort()
    print("%.6f %.6f" % (banner_seconds, times[len(times) // 2]))


main()

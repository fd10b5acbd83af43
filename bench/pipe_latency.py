#!/usr/bin/env python3
"""One start of an ispell pipe (the command given): the seconds from the start
to the banner line, then the median seconds from sending a line to the end of
its answer (the empty line), over the lines of the file LINES_FILE sent one
after the other (each ten words all the programs hold; every answer must be
"*"). With FIRST_MISSPELT set, that word is sent first, as soon as the
banner is there, and the seconds from the start to its answer come third.
Prints: banner_seconds line_seconds [first_misspelt_seconds]"""
import os
import subprocess
import sys
import time



def main():
    with open(os.environ["LINES_FILE"], "rb") as f:
        lines = f.read().splitlines(keepends=True)
    start = time.perf_counter()
    p = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         bufsize=0)
    banner = p.stdout.readline()
    banner_seconds = time.perf_counter() - start
    if not banner.startswith(b"@(#)"):
        sys.exit("no banner from " + " ".join(sys.argv[1:]))
    first = ""
    if os.environ.get("FIRST_MISSPELT"):
        p.stdin.write(os.environ["FIRST_MISSPELT"].encode() + b"\n")
        while True:
            answer = p.stdout.readline()
            if answer in (b"\n", b""):
                break
        first = " %.6f" % (time.perf_counter() - start)
    times = []
    for line in lines:
        t = time.perf_counter()
        p.stdin.write(line)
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
    print("%.6f %.6f%s" % (banner_seconds, times[len(times) // 2], first))


main()

"""Times starts of two builds of the bookmark tool on one small PDF, in turns, so that a
busy machine slows both alike; prints the median of each and their ratio, in wall time and
in the CPU time the tool used (which a busy machine disturbs less)."""

import argparse
import os
import resource
import statistics
import subprocess
import tempfile
import time


def small_pdf(path):
    """A one-page PDF with one bookmark, written by hand."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
               b"<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>",
               b"<< /Title (One) /Parent 4 0 R /Dest [3 0 R /Fit] >>"]
    data = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    data += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(data)


def one_start(tool, pdf):
    """Wall seconds and CPU seconds (user and system) of one start."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([tool, "--look", pdf, "-q"], check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--starts", type=int, default=200)
    parser.add_argument("shared")
    parser.add_argument("static")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        pdf = os.path.join(work, "small.pdf")
        small_pdf(pdf)
        tools = {"shared libqpdf": args.shared, "static libqpdf": args.static}
        for tool in tools.values():  # warm the page cache
            one_start(tool, pdf)
        times = {name: [] for name in tools}
        for _ in range(args.starts):
            for name, tool in tools.items():
                times[name].append(one_start(tool, pdf))
    print("quiresmith-outline --look on a one-page PDF, %d starts each, in turns"
          " (medians, ms a start):" % args.starts)
    medians = {}
    for name, values in times.items():
        medians[name] = [statistics.median(v[k] for v in values) for k in (0, 1)]
        print("  %-15s wall %7.2f   CPU %7.2f" % (name, medians[name][0] * 1000,
                                                 medians[name][1] * 1000))
    shared, static = medians["shared libqpdf"], medians["static libqpdf"]
    print("  shared / static: wall %.2fx, CPU %.2fx" % (shared[0] / static[0],
                                                       shared[1] / static[1]))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Times whole binding Runs of quiresmith-bind, with each assembler, against a pikepdf
script doing the same job in one process and against plain concatenations (mutool
merge, pdftk cat, qpdf --empty --pages: lower bounds, without any outline work).

Called by bench/run, which installs what it needs and builds the programs:

    bind_bench.py --bin build/release/bin [--rounds 5] [--only LARGE|MANY|HUGE]

Workloads: LARGE, about 50 real LaTeX manuals from texlive-latex-recommended-doc (with
outlines and links to named destinations), and MANY, 200 generated one-page PDFs with a
bookmark each. Every round runs every command once, in turn; the table shows medians.
Then one more Run of each assembler goes through wrappers around the tools, to show
where its time goes and the peak memory of every tool process.
"""

import argparse
import re
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import pikepdf

HERE = os.path.dirname(os.path.abspath(__file__))
DOCS = "/usr/share/doc/texlive-doc"
PEER = os.path.join(HERE, "peer_pikepdf.py")


# ---- workloads ---------------------------------------------------------------------------


def outline_items(pdf):
    with pdf.open_outline() as outline:
        def count(items):
            return sum(1 + count(item.children) for item in items)
        return count(outline.root)


def link_destinations(pdf):
    """Each link annotation's destination (its /Dest or its GoTo action's /D), or None."""
    for page in pdf.pages:
        for annot in page.obj.get("/Annots", []):
            if annot.get("/Subtype") != "/Link":
                continue
            dest = annot.get("/Dest")
            action = annot.get("/A")
            if dest is None and action is not None and action.get("/S") == "/GoTo":
                dest = action.get("/D")
            yield dest


def named_links(pdf):
    return sum(isinstance(d, (pikepdf.String, pikepdf.Name)) for d in link_destinations(pdf))


def large_workload(folder, wanted=50):
    """The first `wanted` manuals (by path) of 5 to 270 pages with an outline and links
    to named destinations, copied into folder under distinct names."""
    chosen = []
    for root, _, files in sorted(os.walk(DOCS)):
        for name in sorted(files):
            if not name.endswith(".pdf") or len(chosen) >= wanted:
                continue
            path = os.path.join(root, name)
            try:
                with pikepdf.open(path) as pdf:
                    if 5 <= len(pdf.pages) <= 270 and outline_items(pdf) > 0 and named_links(pdf) > 0:
                        chosen.append(path)
            except Exception:  # a file the peer cannot open is no workload
                continue
    copies = []
    for path in chosen:
        name = os.path.basename(path)
        while os.path.exists(os.path.join(folder, name)):
            name = os.path.basename(os.path.dirname(path)) + "-" + name
        shutil.copyfile(path, os.path.join(folder, name))
        copies.append(os.path.join(folder, name))
    return copies


def many_workload(folder, count=200):
    """count one-page PDFs, each with a line of text and one bookmark."""
    paths = []
    for i in range(count):
        pdf = pikepdf.new()
        font = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Font,
                                                    Subtype=pikepdf.Name.Type1,
                                                    BaseFont=pikepdf.Name.Helvetica))
        content = pdf.make_stream(b"BT /F1 24 Tf 72 720 Td (Page %d) Tj ET" % (i + 1))
        page = pikepdf.Dictionary(Type=pikepdf.Name.Page, MediaBox=[0, 0, 612, 792],
                                  Contents=content,
                                  Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=font)))
        pdf.pages.append(pikepdf.Page(page))
        with pdf.open_outline() as outline:
            outline.root.append(pikepdf.OutlineItem("Page %d" % (i + 1), 0))
        path = os.path.join(folder, "one-%03d.pdf" % (i + 1))
        pdf.save(path)
        paths.append(path)
    return paths


def describe(paths):
    pages = bookmarks = links = 0
    for path in paths:
        with pikepdf.open(path) as pdf:
            pages += len(pdf.pages)
            bookmarks += outline_items(pdf)
            links += sum(1 for page in pdf.pages for a in page.obj.get("/Annots", [])
                         if a.get("/Subtype") == "/Link")
    return "%d files, %d pages, %d bookmarks, %d links" % (len(paths), pages, bookmarks, links)


# ---- commands ----------------------------------------------------------------------------


def commands(bin_dir, sources, out):
    bind = os.path.join(bin_dir, "quiresmith-bind")
    tools = ["--pdftk", "/usr/bin/pdftk", "--mupdf", os.path.join(bin_dir, "quiresmith-mupdf"),
             "--outline", os.path.join(bin_dir, "quiresmith-outline")]
    return [
        ("quiresmith-bind --assembler mupdf",
         [bind, "-o", out + "-qs-mupdf.pdf", "--force", "--assembler", "mupdf"] + tools + sources),
        ("quiresmith-bind --assembler pdftk",
         [bind, "-o", out + "-qs-pdftk.pdf", "--force", "--assembler", "pdftk"] + tools + sources),
        # The output as the assembler wrote it, not compact: what compaction (the default)
        # costs and saves.
        ("quiresmith-bind --assembler mupdf --no-compact",
         [bind, "-o", out + "-qs-mupdf-n.pdf", "--force", "--assembler", "mupdf", "--no-compact"]
         + tools + sources),
        ("quiresmith-bind --assembler pdftk --no-compact",
         [bind, "-o", out + "-qs-pdftk-n.pdf", "--force", "--assembler", "pdftk", "--no-compact"]
         + tools + sources),
        # A page stamp on every page: what drawing it costs.
        ("quiresmith-bind --assembler mupdf --stamp",
         [bind, "-o", out + "-qs-mupdf-s.pdf", "--force", "--assembler", "mupdf", "--stamp",
          "Page {page} of {total}"] + tools + sources),
        ("quiresmith-bind --assembler pdftk --stamp",
         [bind, "-o", out + "-qs-pdftk-s.pdf", "--force", "--assembler", "pdftk", "--stamp",
          "Page {page} of {total}"] + tools + sources),
        # Every page made A4: what scaling the pages and moving what points at them costs.
        ("quiresmith-bind --assembler mupdf --page-size a4",
         [bind, "-o", out + "-qs-mupdf-a4.pdf", "--force", "--assembler", "mupdf",
          "--page-size", "a4"] + tools + sources),
        ("quiresmith-bind --assembler pdftk --page-size a4",
         [bind, "-o", out + "-qs-pdftk-a4.pdf", "--force", "--assembler", "pdftk",
          "--page-size", "a4"] + tools + sources),
        # One tool run at a time, as before Runs went side by side: what the cores give.
        ("quiresmith-bind --assembler mupdf --jobs 1",
         [bind, "-o", out + "-qs-mupdf-j1.pdf", "--force", "--assembler", "mupdf", "--jobs", "1"]
         + tools + sources),
        ("quiresmith-bind --assembler pdftk --jobs 1",
         [bind, "-o", out + "-qs-pdftk-j1.pdf", "--force", "--assembler", "pdftk", "--jobs", "1"]
         + tools + sources),
        ("pikepdf script (peer)", ["/usr/bin/python3", PEER, out + "-peer.pdf"] + sources),
        ("mutool merge (no outline)", ["mutool", "merge", "-o", out + "-mutool.pdf"] + sources),
        ("pdftk cat (no outline)", ["pdftk"] + sources + ["cat", "output", out + "-pdftk.pdf"]),
        ("qpdf --empty --pages (no outline)",
         ["qpdf", "--empty", "--pages"] + sources + ["--", out + "-qpdf.pdf"]),
    ]


def object_count(path):
    """The objects of a PDF as its cross-reference lists them (qpdf --show-xref, a line
    each, those in object streams included); empty when qpdf cannot read it."""
    listed = subprocess.run(["qpdf", "--show-xref", path], capture_output=True, text=True)
    if listed.returncode not in (0, 3):
        return ""
    return str(sum(1 for line in listed.stdout.splitlines() if re.match(r"\d+/\d+: ", line)))


def output_of(argv):
    """The file a command of commands() writes."""
    for flag in ("-o", "output"):
        if flag in argv:
            return argv[argv.index(flag) + 1]
    if argv[0] == "qpdf":
        return argv[-1]
    return argv[2]  # the peer script: its output comes first


# A temporary folder of this benchmark's own: Runs keep their scratch files in a fixed
# folder under it, which another binder running at the same time would share.
SCRATCH_ENV = dict(os.environ)


# quiresmith-bind then reports its own peak memory on standard error.
SCRATCH_ENV["QUIRESMITH_PEAK_MEMORY"] = "1"
BINDER_PEAK = re.compile(rb"quiresmith-bind: peak memory: (\d+) KiB")
binder_peaks = {}


def timed(argv, env=None):
    """Wall seconds and peak resident memory (MB, the largest process of the tree). The
    binder's own peak (MB, without its tools) goes to binder_peaks under argv's output."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=env or SCRATCH_ENV)
    err = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (process.returncode, " ".join(argv[:8]),
                                          err.decode(errors="replace")[-2000:]))
    found = BINDER_PEAK.search(err)
    if found:
        key = argv[argv.index("-o") + 1]
        binder_peaks[key] = max(binder_peaks.get(key, 0.0), int(found.group(1)) / 1024)
    return seconds, usage.ru_maxrss / 1024


# ---- where a Run's time goes -------------------------------------------------------------

WRAPPER = """#!/bin/bash
# Logs one tool process: kind, start, end (seconds) and peak memory (kB).
start=$EPOCHREALTIME
/usr/bin/time -q -f %M -o "$0.mem.$$" {tool} "$@"
status=$?
end=$EPOCHREALTIME
kind=other
case " $* " in
*" info -m "*|*" dump_data "*) kind=count ;;
*" edit -o "*|*" cat output "*) kind=concat ;;
*' -tf > '*) kind=export ;;
*" -tf "*) kind=import ;;
*" --look "*) kind=look ;;
*" --finish "*) kind=finish ;;
*" --describe "*|*" --contents "*|*" --stamps "*) kind=contents ;;
esac
echo "$kind $start $end $(tail -n 1 "$0.mem.$$")" >> {log}
rm -f "$0.mem.$$"
exit $status
"""


def wrappers(folder, bin_dir, log):
    """The wrappers, and a copy of the binder beside them: the binder knows our own tools
    by their names in its own folder (and then joins with pdftk's listing, exports many
    sources in one run, finishes with our tool), so the wrappers take those names there
    and the Run is the one a user gets. quiresmith-contents goes there as a link."""
    wrapped = os.path.join(folder, "wrapped")
    shutil.rmtree(wrapped, ignore_errors=True)
    os.mkdir(wrapped)
    shutil.copy2(os.path.join(bin_dir, "quiresmith-bind"), wrapped)
    os.symlink(os.path.join(bin_dir, "quiresmith-contents"),
               os.path.join(wrapped, "quiresmith-contents"))
    paths = {"bind": os.path.join(wrapped, "quiresmith-bind")}
    for name, file_name, tool in [
            ("pdftk", "pdftk", "/usr/bin/pdftk"),
            ("mupdf", "quiresmith-mupdf", os.path.join(bin_dir, "quiresmith-mupdf")),
            ("outline", "quiresmith-outline", os.path.join(bin_dir, "quiresmith-outline"))]:
        path = os.path.join(wrapped, file_name)
        with open(path, "w") as f:
            f.write(WRAPPER.format(tool=tool, log=log))
        os.chmod(path, 0o755)
        paths[name] = path
    return paths


def wrapper_cost(wrap_dir, log):
    """Seconds a wrapper adds outside the span it logs (its own start and end), so that
    they are not booked as the binder's own code."""
    path = os.path.join(wrap_dir, "wrapped-true")
    with open(path, "w") as f:
        f.write(WRAPPER.format(tool="/bin/true", log=log))
    os.chmod(path, 0o755)
    costs = []
    for _ in range(20):
        open(log, "w").close()
        seconds, _ = timed([path])
        span = read_log(log)[0]
        costs.append(seconds - (span[2] - span[1]))
    return statistics.median(costs)


def read_log(log):
    rows = []
    with open(log) as f:
        for line in f:
            kind, start, end, mem = line.split()
            rows.append((kind, float(start), float(end), int(mem)))
    return rows


def breakdown(bin_dir, sources, out, assembler, folder):
    log = os.path.join(folder, "tools.log")
    paths = wrappers(folder, bin_dir, log)
    open(log, "w").close()
    argv = [paths["bind"], "-o", out, "--force",
            "--assembler", assembler, "--pdftk", paths["pdftk"], "--mupdf", paths["mupdf"],
            "--outline", paths["outline"]] + sources
    seconds, binder_mem = timed(argv)
    end = time.time()  # the wrappers log the same clock ($EPOCHREALTIME)
    rows = read_log(log)
    return seconds, critical_path(rows, end), binder_mem, rows


def critical_path(rows, end):
    """The tool runs the Run waited for, walking back from its end: at each point the run
    that ended last before it, then on from that run's start. Runs beside it (side by
    side, or an export during the join) are off the path, so the path's runs and the
    gaps between them, our own code, add up to the Run's time: a sum of every run
    would count overlapping time twice."""
    path = []
    left = list(rows)
    point = end
    while True:
        before = [r for r in left if r[2] <= point]
        if not before:
            return path
        last = max(before, key=lambda r: r[2])
        left.remove(last)
        path.append(last)
        point = min(point, last[1])


# ---- checks of the outputs ---------------------------------------------------------------


def outline_of(path):
    """(depth, title, 1-based page) of every outline item."""
    entries = []
    with pikepdf.open(path) as pdf:
        index = {page.obj.objgen: i + 1 for i, page in enumerate(pdf.pages)}

        def walk(items, depth):
            for item in items:
                dest = item.destination
                if dest is None and item.action is not None:
                    dest = item.action.get("/D")
                page = 0
                if isinstance(dest, pikepdf.Array) and len(dest) > 0:
                    page = index.get(dest[0].objgen, 0) if isinstance(dest[0], pikepdf.Dictionary) else 0
                entries.append((depth, str(item.title), page))
                walk(item.children, depth + 1)

        with pdf.open_outline() as outline:
            walk(outline.root, 0)
    return entries


def landing_links(path):
    """Links whose target is a page of the file itself (through names, too)."""
    with pikepdf.open(path) as pdf:
        pages = {page.obj.objgen for page in pdf.pages}
        root = pdf.Root
        tree = pikepdf.NameTree(root.Names.Dests) if "/Names" in root and "/Dests" in root.Names else None
        old = root.get("/Dests")
        landed = internal = 0
        for dest in link_destinations(pdf):
            if dest is None:
                continue
            internal += 1
            for _ in range(4):
                if isinstance(dest, pikepdf.String):
                    dest = tree.get(str(dest)) if tree is not None and str(dest) in tree else None
                elif isinstance(dest, pikepdf.Name):
                    dest = old.get(dest) if old is not None else None
                elif isinstance(dest, pikepdf.Dictionary):
                    dest = dest.get("/D")
                else:
                    break
            if isinstance(dest, pikepdf.Array) and len(dest) > 0 and \
                    isinstance(dest[0], pikepdf.Dictionary) and dest[0].objgen in pages:
                landed += 1
        return landed, internal


# ---- main --------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    # HUGE, 1,000 one-page PDFs, runs only when asked for by name.
    parser.add_argument("--only", choices=["LARGE", "MANY", "HUGE"])
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)

    work = tempfile.mkdtemp(prefix="qs-bench-")
    os.mkdir(os.path.join(work, "tmp"), 0o700)
    SCRATCH_ENV["TMPDIR"] = os.path.join(work, "tmp")
    for name in list(SCRATCH_ENV):
        if name.lower() == "temp":
            del SCRATCH_ENV[name]
    try:
        workloads = []
        for name, make in [("LARGE", large_workload), ("MANY", many_workload),
                           ("HUGE", lambda folder: many_workload(folder, 1000))]:
            if (args.only or "") != name and (args.only or name == "HUGE"):
                continue
            folder = os.path.join(work, name)
            os.mkdir(folder)
            sources = make(folder)
            print("%s: %s" % (name, describe(sources)), flush=True)
            workloads.append((name, sources))

        results = {}
        for name, sources in workloads:
            out = os.path.join(work, "out-" + name)
            cmds = commands(bin_dir, sources, out)
            times = {label: [] for label, _ in cmds}
            peaks = {label: 0.0 for label, _ in cmds}
            for r in range(args.rounds):
                order = cmds[r % len(cmds):] + cmds[:r % len(cmds)]
                for label, argv in order:
                    seconds, peak = timed(argv)
                    times[label].append(seconds)
                    peaks[label] = max(peaks[label], peak)
                print("%s: round %d of %d: %s" % (name, r + 1, args.rounds, ", ".join(
                    "%s %.2fs" % (label, times[label][-1]) for label, _ in cmds)),
                      file=sys.stderr, flush=True)
            results[name] = (cmds, times, peaks, out)

        print()
        print("Medians of %d alternating rounds (wall seconds), ratio to the pikepdf peer,"
              " peak memory of the largest process, the output's size (MB), its ratio to"
              " the sources' total size and its objects:" % args.rounds)
        header = "%-48s" % "command"
        for name, _ in workloads:
            header += " | %-8s %7s %7s %8s %9s %8s %6s %8s" % (name, "s", "ratio", "peak MB",
                                                               "binder MB", "out MB", "/src",
                                                               "objects")
        print(header)
        labels = [label for label, _ in commands(bin_dir, [], "")]
        for label in labels:
            line = "%-48s" % label
            for name, sources in workloads:
                _, times, peaks, _ = results[name]
                peer = statistics.median(times["pikepdf script (peer)"])
                median = statistics.median(times[label])
                argv = dict(results[name][0])[label]
                own = binder_peaks.get(argv[argv.index("-o") + 1], 0.0) if "-o" in argv else 0.0
                size = os.path.getsize(output_of(argv))
                total = sum(os.path.getsize(path) for path in sources)
                line += " | %-8s %7.2f %6.2fx %8.0f %9s %8.2f %5.2fx %8s" % (
                    "", median, median / peer, peaks[label], "%.1f" % own if own else "",
                    size / 1e6, size / total, object_count(output_of(argv)))
            print(line)

        def ratios(title, variant):
            print()
            print(title)
            for name, _ in workloads:
                _, times, _, _ = results[name]
                for assembler in ["mupdf", "pdftk"]:
                    label = "quiresmith-bind --assembler " + assembler
                    print("  %-6s %-6s %.2fx" % (name, assembler,
                                                 statistics.median(times[label + variant]) /
                                                 statistics.median(times[label])))

        print()
        print("Compaction's cost (median of the default, compact / median of --no-compact):")
        for name, _ in workloads:
            _, times, _, _ = results[name]
            for assembler in ["mupdf", "pdftk"]:
                label = "quiresmith-bind --assembler " + assembler
                print("  %-6s %-6s %.2fx" % (name, assembler, statistics.median(times[label]) /
                                             statistics.median(times[label + " --no-compact"])))
        ratios("The stamp's cost (median of --stamp / median of the default):", " --stamp")
        ratios("One page size's cost (median of --page-size a4 / median of the default):",
               " --page-size a4")
        ratios("Side by side against one tool run at a time (median of --jobs 1 / median of"
               " the default, %d cores):" % (os.cpu_count() or 1), " --jobs 1")

        print()
        print("Checks of the outputs (outline: depth, title, page of every item):")
        for name, _ in workloads:
            _, _, _, out = results[name]
            ours = outline_of(out + "-qs-mupdf.pdf")
            same = ours == outline_of(out + "-peer.pdf") == outline_of(out + "-qs-pdftk.pdf")
            print("  %s: %d outline items; pikepdf's outline %s Quiresmith's" %
                  (name, len(ours), "equals" if same else "DIFFERS FROM"))
            compact_same = all(outline_of(out + suffix + ".pdf") == outline_of(out + suffix + "-n.pdf")
                               for suffix in ["-qs-mupdf", "-qs-pdftk"])
            print("  %s: the compact outputs' outlines %s those written with --no-compact" %
                  (name, "equal" if compact_same else "DIFFER FROM"))
            for label, suffix in [("quiresmith mupdf", "-qs-mupdf"), ("quiresmith pdftk", "-qs-pdftk"),
                                  ("mupdf --no-compact", "-qs-mupdf-n"),
                                  ("pdftk --no-compact", "-qs-pdftk-n"),
                                  ("pikepdf peer", "-peer"), ("mutool merge", "-mutool")]:
                landed, internal = landing_links(out + suffix + ".pdf")
                print("    %-18s internal links landing on a page: %d of %d" % (label, landed, internal))

        print()
        cost = wrapper_cost(work, os.path.join(work, "probe.log"))
        print("Where a Run's time goes (one Run each through wrappers that log every tool"
              " process; wrapper cost %.1f ms a call, not booked as ours). Each kind: its runs on"
              " the Run's critical path (of all its runs), their time and share; the runs beside"
              " them overlap and are not added:" % (cost * 1000))
        kinds = [("look", "look at the sources"), ("count", "page counts"),
                 ("concat", "concatenation"), ("export", "exports"), ("import", "import"),
                 ("finish", "finishing")]
        print("%-6s %-9s %7s" % ("", "assembler", "Run s") +
              "".join(" | %-22s" % title for _, title in kinds) + " | our own code")
        memory_lines = []
        for name, sources in workloads:
            for assembler in ["mupdf", "pdftk"]:
                seconds, path, binder_mem, rows = breakdown(bin_dir, sources,
                                                            os.path.join(work, "wrapped.pdf"),
                                                            assembler, work)
                line = "%-6s %-9s %7.2f" % (name, assembler, seconds)
                booked = 0.0
                mems = []
                for kind, _ in kinds:
                    mine = [r for r in rows if r[0] == kind]
                    waited = [r for r in path if r[0] == kind]
                    spent = sum(r[2] - r[1] for r in waited)
                    booked += spent
                    line += " | %3d/%-3d %6.2fs %5.1f%%" % (len(waited), len(mine), spent,
                                                           100 * spent / seconds)
                    if mine:
                        mems.append("%s %d MB" % (kind, max(r[3] for r in mine) / 1024))
                own = seconds - booked - cost * len(path)
                line += " | %6.3fs %5.1f%%" % (own, 100 * own / seconds)
                print(line)
                memory_lines.append("  %s %s: largest tool process: %s; whole Run %d MB" %
                                    (name, assembler, ", ".join(mems), binder_mem))
        print("Peak memory of the tool processes (largest of each kind):")
        print("\n".join(memory_lines))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

// Times quiresmith-outline's export and import against pdftk's dump_data and update_info,
// the nearest pdftk commands, on the same files: two PDFs from Debian's documentation
// packages as shipped, and pdftk's concatenations (what the binder hands the tool) of
// those two and of generated documents with many pages and bookmarks. Prints the median
// of several runs of each and the ratio pdftk / ours. Then ours alone on outlines too large
// for a test (and for pdftk's recursive bookmark code): 100,000 items side by side and
// 10,000 levels deep.
//
//   bench_outline [runs]      (default 5)

#include "PdfFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

const QString kTool = QStringLiteral(QS_BIN_DIR "/quiresmith-outline");

// Milliseconds of one run; exits the benchmark when the program fails, since a failed
// run would time nothing.
double timed(const QString &program, const QStringList &args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    process.waitForFinished(-1);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed:\n%s\n", qPrintable(program), qPrintable(args.join(' ')),
                     process.readAll().left(2000).constData());
        std::exit(1);
    }
    return ms;
}

double median(const QString &program, const QStringList &args, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timed(program, args));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A document of many pages with a three-level outline (no sibling chain longer than 100,
// which pdftk's recursive bookmark code survives).
void generate(const QString &path, int pages, int top, int second, int third) {
    PdfFixture f(pages);
    int n = 0;
    auto dest = [&] {
        return std::map<std::string, QPDFObjectHandle>{
            {"/Dest",
             pdfDest(f.page(n++ % pages), "/XYZ", {pdfNumber(72), pdfNumber(720), pdfNull()})}};
    };
    for (int a = 0; a < top; ++a) {
        auto chapter = f.add({}, "Chapter " + std::to_string(a + 1), dest(), a % 2 == 0);
        for (int b = 0; b < second; ++b) {
            auto section = f.add(chapter, "Section " + std::to_string(b + 1), dest(), false);
            for (int c = 0; c < third; ++c)
                f.add(section, "Subsection " + std::to_string(c + 1), dest());
        }
    }
    f.save(path.toStdString(), PdfFixture::Encryption::None, qpdf_o_generate);
}

// An outline of `items` bookmarks over three pages, side by side or each under the one
// before.
void generateLarge(const QString &path, int items, bool nested) {
    PdfFixture f(3);
    QPDFObjectHandle parent;
    for (int i = 0; i < items; ++i) {
        std::string title = "T";
        title.append(std::to_string(i));
        parent = f.add(nested ? parent : QPDFObjectHandle(), title,
                       {{"/Dest", pdfDest(f.page(i % 3), "/Fit")}});
    }
    f.save(path.toStdString());
}

void largeOutlines(const QTemporaryDir &dir, int runs) {
    std::printf("\nours alone, median of %d runs, milliseconds\n\n", runs);
    std::printf("%-42s %10s %10s\n", "file", "export", "import");
    for (const auto &[name, items, nested] :
         {std::tuple{"100,000 items side by side", 100000, false},
          std::tuple{"10,000 levels deep", 10000, true}}) {
        const QString path = dir.filePath(QString("large%1.pdf").arg(items));
        generateLarge(path, items, nested);
        const double exportMs =
            median(kTool, {path, "-tf", ">", "-tm", "o", "-M", "auto", "-q"}, runs);
        const QString copy = path + ".ours.pdf";
        QFile::copy(path, copy);
        const double importMs =
            median(kTool, {copy, "-PM", "2", "-tf", path + ".ini", "-tm", "o", "-q"}, runs);
        std::printf("%-42s %10.1f %10.1f\n", name, exportMs, importMs);
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    struct Case {
        QString name;
        QString path;
    };
    std::vector<Case> cases;
    for (const QString &doc :
         {QStringLiteral("/usr/share/doc/libtasn1-doc/libtasn1.pdf"),
          QStringLiteral("/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf")}) {
        const QString copy = dir.filePath(QFileInfo(doc).fileName());
        if (QFile::copy(doc, copy))
            cases.push_back({QFileInfo(doc).fileName(), copy});
        else
            std::fprintf(stderr, "skipping %s: not installed\n", qPrintable(doc));
    }
    auto concatenated = [&](const QString &name, const QStringList &inputs) {
        const QString out = dir.filePath(QString("cat%1.pdf").arg(cases.size()));
        timed("pdftk", inputs + QStringList{"cat", "output", out});
        cases.push_back({name, out});
    };
    if (cases.size() == 2)
        concatenated("pdftk cat of the two", {cases[0].path, cases[1].path});
    generate(dir.filePath("g1.pdf"), 500, 10, 10, 9);
    concatenated("pdftk cat: 500 pages, 1,010 bookmarks", {dir.filePath("g1.pdf")});
    generate(dir.filePath("g2.pdf"), 2000, 20, 100, 9);
    concatenated("pdftk cat: 2,000 pages, 20,020 bookmarks", {dir.filePath("g2.pdf")});

    std::printf("median of %d runs, milliseconds\n\n", runs);
    std::printf("%-42s %10s %10s %7s   %10s %10s %7s\n", "file", "export", "dump_data", "ratio",
                "import", "upd_info", "ratio");
    for (const Case &c : cases) {
        const QString ini = c.path + ".ini";
        const QString info = c.path + ".pdftk.txt";
        const QString ours = c.path + ".ours.pdf";
        const QString theirs = c.path + ".pdftk.pdf";
        const double exportMs =
            median(kTool, {c.path, "-tf", ">", "-tm", "o", "-M", "auto", "-q"}, runs);
        const double dumpMs = median("pdftk", {c.path, "dump_data", "output", info}, runs);
        QFile::copy(c.path, ours);
        const double importMs =
            median(kTool, {ours, "-PM", "2", "-tf", ini, "-tm", "o", "-q"}, runs);
        const double updateMs =
            median("pdftk", {c.path, "update_info", info, "output", theirs}, runs);
        std::printf("%-42s %10.1f %10.1f %6.1fx   %10.1f %10.1f %6.1fx\n", qPrintable(c.name),
                    exportMs, dumpMs, dumpMs / exportMs, importMs, updateMs, updateMs / importMs);
    }
    largeOutlines(dir, runs);
    return 0;
}

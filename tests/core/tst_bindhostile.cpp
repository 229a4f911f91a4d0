#include "support/FixtureTools.h"
#include "support/FolderSnapshot.h"
#include "support/MiniPdf.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using minipdf::Bookmark;
using minipdf::OutlineEntry;

namespace {

// A PDF with an incremental update: the objects given replace or join the file's own,
// and the trailer gets the extra entries. Lets a test give a generated source an
// information dictionary, an odd destination or a loop.
QByteArray updated(const QByteArray &pdf, const QMap<int, QByteArray> &objects,
                   const QByteArray &trailerExtra = {}) {
    const qsizetype at = pdf.lastIndexOf("startxref\n") + 10;
    const QByteArray previous = pdf.mid(at, pdf.indexOf('\n', at) - at);
    const qsizetype size = pdf.mid(pdf.indexOf("/Size ") + 6).split(' ').first().toInt();
    QByteArray out = pdf;
    QByteArray xref = "xref\n";
    int largest = int(size) - 1;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        xref += QByteArray::number(it.key()) + " 1\n" +
                QByteArray::number(out.size()).rightJustified(10, '0') + " 00000 n \n";
        out += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
        largest = qMax(largest, it.key());
    }
    const qsizetype xrefAt = out.size();
    out += xref + "trailer\n<< /Size " + QByteArray::number(largest + 1) + " /Root 1 0 R /Prev " +
           previous + " " + trailerExtra + " >>\nstartxref\n" + QByteArray::number(xrefAt) +
           "\n%%EOF\n";
    return out;
}

// One page and a chain of items D0, D1, ..., each the only child of the one before,
// all on that page. Built without recursion, so any depth can be made.
QByteArray chainDocument(int depth) {
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
                              "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 201 200] >>",
                              "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>"};
    for (int i = 0; i < depth; ++i) {
        const QByteArray self = QByteArray::number(5 + i), child = QByteArray::number(6 + i);
        QByteArray item = "<< /Title (D" + QByteArray::number(i) + ") /Parent " +
                          QByteArray::number(4 + i) + " 0 R /Dest [3 0 R /Fit]";
        if (i + 1 < depth)
            item += " /First " + child + " 0 R /Last " + child + " 0 R /Count -1";
        objects.append(item + " >>");
    }
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// The outline as quiresmith-outline exports it: qpdf's JSON of an outline 1,000 levels
// deep nests deeper than Qt's JSON reader goes.
QList<OutlineEntry> exportedOutline(const QString &pdf) {
    if (QProcess::execute(QS_BIN_DIR "/quiresmith-outline", {pdf, "-tf", ">", "-q"}) != 0)
        return {};
    QFile file(pdf + ".ini");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll().mid(2);
    file.remove();
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    QList<OutlineEntry> entries;
    for (const QString &line : text.split("\r\n", Qt::SkipEmptyParts).mid(1)) {
        const qsizetype tabs = line.indexOf('p');
        entries.append({int(tabs / 2), line.mid(line.indexOf('>') + 1),
                        line.mid(tabs + 1, line.indexOf(' ') - tabs - 1).toInt()});
    }
    return entries;
}

struct Run {
    int status = -1;
    QString out, err;
};

// quiresmith-bind with the real tools, optionally through a wrapper (a privilege drop).
Run bind(const QString &assembler, const QStringList &args, const QStringList &wrapper = {}) {
    QStringList command = wrapper;
    command << QS_BIN_DIR "/quiresmith-bind"
            << "--assembler" << assembler << "--pdftk"
            << "/usr/bin/pdftk"
            << "--mupdf" << QS_BIN_DIR "/quiresmith-mupdf"
            << "--outline" << QS_BIN_DIR "/quiresmith-outline" << args;
    QProcess process;
    process.start(command.takeFirst(), command);
    process.closeWriteChannel();
    if (!process.waitForFinished(300000))
        qFatal("quiresmith-bind did not end");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The outline a bound file should have: a's and c's around the middle source's.
QList<OutlineEntry> around(const QList<OutlineEntry> &middle, int cPage) {
    return QList<OutlineEntry>{{0, "a", 1}, {1, "A1", 2}} + middle +
           QList<OutlineEntry>{{0, "c", cPage}, {1, "C1", cPage}};
}

} // namespace

Q_DECLARE_METATYPE(QList<OutlineEntry>)

// quiresmith-bind with the real pdftk, quiresmith-mupdf and quiresmith-outline on the
// sources a hostile tester picks, each between two good ones, with both assemblers: the
// message, the exit status, the outline read back, and every source and user file as it
// was, with nothing left beside the sources or in the work folder.
class TestBindHostile : public QObject {
    Q_OBJECT

    using Make = std::function<QStringList(const QString &srcDir)>; // the middle's arguments

    static void both(const char *name, const Make &make, int status, const QString &pdftkSays,
                     const QString &mupdfSays, const QList<OutlineEntry> &pdftkOutline,
                     const QList<OutlineEntry> &mupdfOutline) {
        QTest::addRow("%s, pdftk", name) << "pdftk" << make << status << pdftkSays << pdftkOutline;
        QTest::addRow("%s, mupdf", name) << "mupdf" << make << (mupdfOutline.isEmpty() ? status : 0)
                                         << mupdfSays << mupdfOutline;
    }

    // The sources, in five tables so that no test function runs long.
    enum class Part { Texts, Depths, VeryDeep, PageTrees, NotFiles };
    static void hostileRows(Part part) {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<Make>("make");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says"); // on standard error; the source's path is %1
        QTest::addColumn<QList<OutlineEntry>>("outline");

        const auto plain = [](const QString &name, const QList<int> &widths,
                              const QList<Bookmark> &outline = {}) {
            return [=](const QString &dir) {
                minipdf::write(dir + "/" + name, widths, outline);
                return QStringList{dir + "/" + name};
            };
        };
        const auto custom = [](const QByteArray &bytes) {
            return [=](const QString &dir) {
                QFile file(dir + "/b.pdf");
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                    qFatal("cannot write b.pdf");
                return QStringList{dir + "/b.pdf"};
            };
        };
        const QList<OutlineEntry> twoPages{{0, "b", 3}, {1, "B1", 4}};
        const QString repaired = "\"%1\" was damaged; it was bound from a repaired copy.";

        if (part == Part::Texts) {
            // pdftk prints information values with their raw line breaks.
            const QByteArray forged =
                updated(minipdf::document({201, 202}, {{"B1", 2, {}}}),
                        {{8, "<< /Title (R\\nNumberOfPages: 1) /Subject (NumberOfPages: 7) >>"}},
                        "/Info 8 0 R");
            both("information forges a page count", custom(forged), 0, "", "", around(twoPages, 5),
                 around(twoPages, 5));

            // A title never starts a line of the merged outline nor changes a depth.
            const auto titled = [](const QString &title) {
                return [=](const QString &dir) {
                    minipdf::write(dir + "/b.pdf", {201, 202}, {{"B1", 2, {}}});
                    return QStringList{"--title", title, dir + "/b.pdf"};
                };
            };
            const QList<OutlineEntry> injected{{0, "T p1 >inj  x", 3}, {1, "B1", 4}};
            both("title with line breaks", titled("T\np1 >inj\r\tx"), 0, "", "",
                 around(injected, 5), around(injected, 5));
            const QList<OutlineEntry> brokenName{{0, "b x", 3}, {1, "B1", 4}};
            both("file name with a line break", plain("b\nx.pdf", {201, 202}, {{"B1", 2, {}}}), 0,
                 "", "", around(brokenName, 5), around(brokenName, 5));

            // A coordinate far beyond any page: written so that qpdf reads it back, the
            // bookmark and its later sibling survive.
            const QByteArray huge =
                updated(minipdf::document({201, 202}, {{"B1", 1, {}}, {"B2", 2, {}}}),
                        {{6, "<< /Title (B1) /Parent 5 0 R /Next 7 0 R /Dest [3 0 R /XYZ 0 "
                             "10000000000000000000.0 0] >>"}});
            const QList<OutlineEntry> hugeOutline{{0, "b", 3}, {1, "B1", 3}, {1, "B2", 4}};
            both("coordinate of 1e19", custom(huge), 0, "", "", around(hugeOutline, 5),
                 around(hugeOutline, 5));
        }

        if (part == Part::Depths) {
            // Depth is bounded: deeper items stand at level 1000, with a warning.
            QList<OutlineEntry> deep{{0, "b", 3}};
            for (int i = 0; i < 1100; ++i)
                deep.append({qMin(i + 1, 1000), QString("D%1").arg(i), 3});
            both("1,100 levels deep", custom(chainDocument(1100)), 0,
                 "101 bookmarks of \"%1\" nest 1000 levels deep or deeper and are placed 1000 "
                 "levels deep.",
                 "101 bookmarks of \"%1\" nest 1000 levels deep or deeper", around(deep, 4),
                 around(deep, 4));

            // So do headings, and the warning speaks of them.
            const auto nestedHeadings = [](const QString &dir) {
                minipdf::write(dir + "/b.pdf", {201, 202}, {{"B1", 2, {}}});
                QStringList args;
                for (int i = 0; i < 1100; ++i)
                    args << "--level" << QString::number(i + 1) << "--heading"
                         << QString("H%1").arg(i);
                return args << dir + "/b.pdf";
            };
            QList<OutlineEntry> underHeadings;
            for (int i = 0; i < 1100; ++i)
                underHeadings.append({qMin(i, 1000), QString("H%1").arg(i), 3});
            underHeadings.append({{0, "b", 3}, {1, "B1", 4}});
            const QString deepHeadings =
                "100 headings above \"%1\" nest 1000 levels deep or deeper "
                "and are placed 1000 levels deep.";
            both("1,100 headings deep", nestedHeadings, 0, deepHeadings, deepHeadings,
                 around(underHeadings, 5), around(underHeadings, 5));

            // pdftk runs out of stack on a loop and on a very deep outline: a loop is cut in a
            // repaired copy; MuPDF binds both as they are.
            const QByteArray loop =
                updated(minipdf::document({201, 202}, {{"L", 2, {}}}),
                        {{6, "<< /Title (L) /Parent 5 0 R /Next 6 0 R /First 6 0 R /Last 6 0 R "
                             "/Count 1 /Dest [4 0 R /Fit] >>"}});
            both("outline loop", custom(loop), 0, repaired, "",
                 around({{0, "b", 3}, {1, "L", 4}}, 5), around({{0, "b", 3}, {1, "L", 4}}, 5));
        }

        if (part == Part::VeryDeep) {
            const QString outOfStack =
                "pdftk could not read \"%1\": it ran out of stack, as it does on an outline that "
                "loops back on itself or is nested very deep. The MuPDF assembler can bind it";
            QList<OutlineEntry> veryDeep{{0, "b", 3}};
            for (int i = 0; i < 6000; ++i)
                veryDeep.append({qMin(i + 1, 1000), QString("D%1").arg(i), 3});
            both("6,000 levels deep", custom(chainDocument(6000)), 1, outOfStack, "", {},
                 around(veryDeep, 4));
        }

        if (part == Part::PageTrees) {
            // Page trees that the assemblers read otherwise than qpdf (pdftk drops a page
            // written in /Kids and a page with /Kids []; MuPDF keeps the latter and refuses a
            // page with pages of its own): both bind the pages qpdf finds, from a repaired copy
            // whose tree is flat.
            using minipdf::OddTree;
            const QList<OutlineEntry> bAt3{{0, "b", 3}};
            both("page listed twice", custom(minipdf::oddTree(OddTree::SharedPage)), 0, repaired,
                 repaired, around(bAt3, 6), around(bAt3, 6));
            both("page written in /Kids", custom(minipdf::oddTree(OddTree::DirectPage)), 0,
                 repaired, repaired, around(bAt3, 6), around(bAt3, 6));
            both("page with empty kids", custom(minipdf::oddTree(OddTree::PageWithEmptyKids)), 0,
                 repaired, repaired, around(bAt3, 5), around(bAt3, 5));
            both("page with kids", custom(minipdf::oddTree(OddTree::PageWithKids)), 0, repaired,
                 repaired, around(bAt3, 6), around(bAt3, 6));

            // A file without pages is refused before any assembler reads it, named.
            const QByteArray noPages =
                "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
                "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
            const QString nothing =
                "\"%1\" has no pages, so there is nothing of it to bind. Leave it out.";
            both("no pages", custom(noPages), 1, nothing, nothing, {}, {});

            // A file no tool can read: the message names it and says why first.
            const QString unrepairable = "\"%1\" is damaged and could not be repaired: its "
                                         "cross-reference table and trailer are missing.";
            both("damaged", custom("%PDF-1.4\ngarbage\n"), 1, unrepairable, unrepairable, {}, {});
        }

        if (part == Part::NotFiles) {
            // What is not a regular file would block a tool (a FIFO) or feed it for ever
            // (/dev/zero): refused before any tool runs, naming it.
            const auto fifo = [](const QString &dir) {
                if (::mkfifo(QFile::encodeName(dir + "/f.pdf").constData(), 0600) != 0)
                    qFatal("cannot make a FIFO");
                return QStringList{dir + "/f.pdf"};
            };
            const QString notAFile =
                ", not a file the tools can read; only regular files can be bound.";
            both("FIFO named f.pdf", fifo, 1, "The source \"%1\" is a named pipe (FIFO)" + notAFile,
                 "The source \"%1\" is a named pipe (FIFO)" + notAFile, {}, {});
            const auto devZero = [](const QString &) {
                return QStringList{"/dev/zero"};
            };
            both("/dev/zero", devZero, 1, "The source \"%1\" is a character device" + notAFile,
                 "The source \"%1\" is a character device" + notAFile, {}, {});
            const auto linkToZero = [](const QString &dir) {
                if (!QFile::link("/dev/zero", dir + "/z.pdf"))
                    qFatal("cannot make a link");
                return QStringList{dir + "/z.pdf"};
            };
            const QString viaLink = "The source \"%1\" is a link to \"/dev/zero\", which is a "
                                    "character device" +
                                    notAFile;
            both("link to /dev/zero", linkToZero, 1, viaLink, viaLink, {}, {});
            const auto folder = [](const QString &dir) {
                QDir().mkpath(dir + "/d.pdf");
                return QStringList{dir + "/d.pdf"};
            };
            both("a folder", folder, 1, "The source \"%1\" is a folder" + notAFile,
                 "The source \"%1\" is a folder" + notAFile, {}, {});
        }
    }

    static void bindHostile() {
        QFETCH(QString, assembler);
        QFETCH(Make, make);
        QFETCH(int, status);
        QFETCH(QString, says);
        QFETCH(QList<OutlineEntry>, outline);
        TestEnv env;
        const QString src = env.work() + "/src";
        QDir().mkpath(src);
        minipdf::write(src + "/a.pdf", {101, 102}, {{"A1", 2, {}}});
        minipdf::write(src + "/c.pdf", {301}, {{"C1", 1, {}}});
        const QStringList middle = make(src);
        const QString b = middle.last();
        // The user's own files beside the sources, of the export's and the backup's names.
        env.writeFile("src/a.pdf.ini", "mine");
        const QMap<QString, QByteArray> before = folderSnapshot(src);
        const QString output = env.work() + "/out.pdf";

        const Run r = bind(assembler, QStringList{"-o", output, src + "/a.pdf"} + middle +
                                          QStringList{src + "/c.pdf"});
        QVERIFY2(r.status == status, qPrintable(r.err));
        if (!says.isEmpty())
            QVERIFY2(r.err.contains(says.arg(b)), qPrintable(r.err));
        if (status == 0) {
            QCOMPARE(r.out.trimmed(), output);
            // c, one page, is last: its bookmark is on the last page to every reader.
            QCOMPARE(minipdf::qpdfPageCount(output), outline.last().page);
            QCOMPARE(minipdf::pageWidths(output).size(), outline.last().page);
            QCOMPARE(outline.size() > 100 ? exportedOutline(output) : minipdf::outline(output),
                     outline);
        }
        QCOMPARE(folderSnapshot(src), before);
        const QString work = env.tmpDir() + "/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}";
        QCOMPARE(folderSnapshot(work), (QMap<QString, QByteArray>{}));
    }

private slots:
    void initTestCase() {
        if (!QFileInfo(QS_BIN_DIR "/quiresmith-outline").isExecutable() ||
            !QFileInfo("/usr/bin/pdftk").isExecutable())
            QSKIP("the real tools are not there");
    }

    void hostileTexts_data() { hostileRows(Part::Texts); }
    void hostileTexts() { bindHostile(); }
    void hostileDepths_data() { hostileRows(Part::Depths); }
    void hostileDepths() { bindHostile(); }
    void veryDeepOutline_data() { hostileRows(Part::VeryDeep); }
    void veryDeepOutline() { bindHostile(); }
    void hostilePageTrees_data() { hostileRows(Part::PageTrees); }
    void hostilePageTrees() { bindHostile(); }
    void notFiles_data() { hostileRows(Part::NotFiles); }
    void notFiles() { bindHostile(); }

    // Sources in a folder the user cannot write bind through links in the work folder;
    // a user's file of the export's name beside them is never touched. Run as a user who
    // cannot write there: as root, quiresmith-bind runs as nobody.
    void readOnlyFolder_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void readOnlyFolder() {
        QFETCH(QString, assembler);
        TestEnv env;
        const bool root = ::geteuid() == 0;
        // The test's own folder is private: use one that another user can enter.
        QTemporaryDir base("/tmp/qs-readonly-XXXXXX");
        QVERIFY(base.isValid());
        const QString src = base.path() + "/src", user = base.path() + "/user";
        QVERIFY(QDir().mkpath(src) && QDir().mkpath(user + "/tmp") &&
                QDir().mkpath(user + "/home"));
        minipdf::write(src + "/a.pdf", {101, 102}, {{"A1", 2, {}}});
        minipdf::write(src + "/b.pdf", {201}, {{"B1", 1, {{"B1.1", 1, {}}}}});
        QFile mine(src + "/a.pdf.ini");
        QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
        mine.close();
        QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
        QStringList wrapper;
        if (root) {
            if (QStandardPaths::findExecutable("setpriv").isEmpty())
                QSKIP("running as root without setpriv: no user to drop to");
            QVERIFY(QProcess::execute("chown", {"-R", "nobody:nogroup", user}) == 0);
            QVERIFY(QProcess::execute("chmod", {"-R", "go-w", src}) == 0);
            wrapper = QStringList{"setpriv",
                                  "--reuid=nobody",
                                  "--regid=nogroup",
                                  "--clear-groups",
                                  "env",
                                  "HOME=" + user + "/home",
                                  "TMPDIR=" + user + "/tmp",
                                  "XDG_CONFIG_HOME=" + user + "/home/.config",
                                  "XDG_RUNTIME_DIR=" + user + "/tmp"};
        } else {
            QVERIFY(QFile::setPermissions(src, QFile::ReadOwner | QFile::ExeOwner));
            wrapper = QStringList{"env", "TMPDIR=" + user + "/tmp"};
        }
        const QMap<QString, QByteArray> before = folderSnapshot(src);
        const QString output = user + "/out.pdf";

        const Run r = bind(assembler, {"-o", output, src + "/a.pdf", src + "/b.pdf"}, wrapper);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        QCOMPARE(minipdf::outline(output),
                 (QList<OutlineEntry>{
                     {0, "a", 1}, {1, "A1", 2}, {0, "b", 3}, {1, "B1", 3}, {2, "B1.1", 3}}));
        QCOMPARE(folderSnapshot(src), before);
        QCOMPARE(folderSnapshot(user + "/tmp/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}"),
                 (QMap<QString, QByteArray>{}));
        if (!root)
            QFile::setPermissions(src, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A name that is not valid UTF-8 cannot be kept (Qt turns the byte into U+FFFD): it
    // is refused before any tool runs, shown with its bad byte escaped.
    void nameNotUtf8_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void nameNotUtf8() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString src = env.work() + "/src";
        QDir().mkpath(src);
        minipdf::write(src + "/a.pdf", {101}, {});
        const QByteArray bad = QFile::encodeName(src) + "/bad\xff.pdf";
        QFile::copy(src + "/a.pdf", src + "/good.pdf");
        QVERIFY(::rename(QFile::encodeName(src + "/good.pdf").constData(), bad.constData()) == 0);
        const QMap<QString, QByteArray> before = folderSnapshot(src);
        const QString output = env.work() + "/out.pdf";
        // The shell puts the byte into the last argument, where QProcess cannot.
        const QStringList wrapper{"/bin/sh", "-c",
                                  "src=$1; shift; exec \"$@\" \"$src/$(printf 'bad\\377.pdf')\"",
                                  "sh", src};

        const Run r = bind(assembler, {"-o", output, src + "/a.pdf"}, wrapper);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("The name \"" + src +
                                "/bad\\xff.pdf\" is not valid UTF-8 (each \\xNN stands for a "
                                "byte that is not), so it cannot be handed to the tools. Rename "
                                "the file"),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(output));
        QCOMPARE(folderSnapshot(src), before);
        QVERIFY(QFileInfo::exists(QFile::decodeName(bad)) == false); // still lossy in Qt
        struct stat info {};
        QCOMPARE(::stat(bad.constData(), &info), 0);
        QCOMPARE(folderSnapshot(env.tmpDir() + "/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}"),
                 (QMap<QString, QByteArray>{}));
    }

    // Two Runs at once, in one temporary folder or in two, on the same sources and a
    // user's file of an export's name beside them: each binds its own outline, and the
    // sources, the user's file and the work folders are as they were. The bookmark tool
    // is slowed so the Runs overlap.
    void twoRunsAtOnce_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<bool>("oneTempFolder");
        QTest::newRow("one temporary folder, pdftk") << "pdftk" << true;
        QTest::newRow("one temporary folder, mupdf") << "mupdf" << true;
        QTest::newRow("two temporary folders, pdftk") << "pdftk" << false;
        QTest::newRow("two temporary folders, mupdf") << "mupdf" << false;
    }
    void twoRunsAtOnce() {
        QFETCH(QString, assembler);
        QFETCH(bool, oneTempFolder);
        TestEnv env;
        const QString src = env.work() + "/src";
        QDir().mkpath(src);
        minipdf::write(src + "/a.pdf", {101, 102}, {{"A1", 2, {}}});
        minipdf::write(src + "/b.pdf", {201}, {{"B1", 1, {}}});
        env.writeFile("src/a.pdf.ini", "mine");
        const QMap<QString, QByteArray> before = folderSnapshot(src);
        const QString slowOutline =
            env.writeScript("slow/quiresmith-outline",
                            "sleep 0.3; exec " QS_BIN_DIR "/quiresmith-outline \"$@\"\n");

        QList<QProcess *> runs;
        for (const QString name : {"One", "Two"}) {
            const QString temp = env.work() + "/tmp-" + (oneTempFolder ? "shared" : name);
            QDir().mkpath(temp);
            auto *process = new QProcess(this);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("TMPDIR", temp);
            process->setProcessEnvironment(environment);
            process->start(QS_BIN_DIR "/quiresmith-bind",
                           {"--assembler", assembler, "--pdftk", "/usr/bin/pdftk", "--mupdf",
                            QS_BIN_DIR "/quiresmith-mupdf", "--outline", slowOutline, "-o",
                            env.work() + "/" + name + ".pdf", "--title", name + " a",
                            src + "/a.pdf", "--title", name + " b", src + "/b.pdf"});
            runs.append(process);
        }
        for (const QString name : {"One", "Two"}) {
            QProcess *process = runs.takeFirst();
            QVERIFY(process->waitForFinished(120000));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
            QCOMPARE(minipdf::outline(env.work() + "/" + name + ".pdf"),
                     (QList<OutlineEntry>{
                         {0, name + " a", 1}, {1, "A1", 2}, {0, name + " b", 3}, {1, "B1", 3}}));
            delete process;
        }
        QCOMPARE(folderSnapshot(src), before);
        for (const QString name : {"shared", "One", "Two"})
            QCOMPARE(folderSnapshot(env.work() + "/tmp-" + name +
                                    "/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}"),
                     (QMap<QString, QByteArray>{}));
        QCOMPARE(QDir(env.work()).entryList({".quiresmith-*"}, QDir::Hidden | QDir::Files),
                 QStringList());
    }

    // A link at the output name is someone's file, even when what it names is gone.
    void danglingLinkAtTheOutput() {
        TestEnv env;
        const QString src = env.work() + "/src";
        QDir().mkpath(src);
        minipdf::write(src + "/a.pdf", {101}, {});
        minipdf::write(src + "/b.pdf", {201}, {});
        const QString output = env.work() + "/out.pdf";
        QVERIFY(QFile::link(env.work() + "/gone/elsewhere.pdf", output));
        for (const QString assembler : {"pdftk", "mupdf"}) {
            const Run r = bind(assembler, {"-o", output, src + "/a.pdf", src + "/b.pdf"});
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains("\"" + output + "\" exists; give --force to replace it"),
                     qPrintable(r.err));
            QCOMPARE(QFileInfo(output).symLinkTarget(), env.work() + "/gone/elsewhere.pdf");
            QVERIFY(!QFileInfo::exists(env.work() + "/gone"));
        }
    }
};

QTEST_GUILESS_MAIN(TestBindHostile)
#include "tst_bindhostile.moc"

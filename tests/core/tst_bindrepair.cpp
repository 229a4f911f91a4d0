#include "support/FolderSnapshot.h"
#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/TestEnv.h"

#include <QRegularExpression>
#include <QtTest>

using minipdf::OutlineEntry;

Q_DECLARE_METATYPE(QList<OutlineEntry>)

namespace {

// The middle source before any damage: two pages, 201 and 202 wide, a bookmark on the
// second and a link from the first to the second.
QByteArray intact() {
    return minipdf::document({201, 202}, {{"B1", 2, {}}}, {{1, 2}});
}

QByteArray replaced(QByteArray pdf, const QByteArray &from, const QByteArray &to) {
    if (!pdf.contains(from))
        qFatal("the fixture has no %s", from.constData());
    return pdf.replace(from, to);
}

// Object 2 is the page tree: its body written into the catalog in place of the reference.
QByteArray directPages() {
    const QByteArray pdf = intact();
    static const QRegularExpression tree("\\n2 0 obj\\n(<<.*?>>)\\nendobj");
    const QByteArray body = tree.match(QString::fromLatin1(pdf)).captured(1).toLatin1();
    return replaced(pdf, "/Pages 2 0 R", "/Pages " + body);
}

// One page, which the catalog names as its page tree.
QByteArray pagesIsAPage() {
    return replaced(minipdf::document({201}, {{"B1", 1, {}}}), "/Pages 2 0 R", "/Pages 3 0 R");
}

// The outline a's pages, the middle's and c's make when the middle binds whole.
const QList<OutlineEntry> kBound{{0, "a", 1},  {1, "A1", 2}, {0, "b", 3},
                                 {1, "B1", 4}, {0, "c", 5},  {1, "C1", 5}};

} // namespace

// Damaged sources as real files have them, each between two good ones and bound with
// both assemblers: from a repaired copy, with a warning that names the file, and every
// page, bookmark and link of it in place; or refused with a message that says what is
// wrong before any tool's own text. The sources and the work folder stay as they were.
class TestBindRepair : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!QFileInfo("/usr/bin/pdftk").isExecutable() ||
            QStandardPaths::findExecutable("mutool").isEmpty())
            QSKIP("pdftk and mutool are not there");
    }

    void damagedSource_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says"); // on standard error; the source's path is %1
        QTest::addColumn<QList<OutlineEntry>>("outline"); // empty: refused
        QTest::addColumn<QString>("assembler");
        const QString repaired = "\"%1\" was damaged; it was bound from a repaired copy.";
        const QByteArray pdf = intact();
        const QList<std::tuple<const char *, QByteArray, QString, QList<OutlineEntry>>> rows{
            // qpdf rebuilds the cross-reference table while reading.
            {"offsets wrong",
             replaced(pdf, "%PDF-1.4\n", "%PDF-1.4\n%" + QByteArray(40, 'x') + "\n"), repaired,
             kBound},
            {"xref cut short", pdf.left(pdf.indexOf("xref\n") + 40), repaired, kBound},
            // qpdf finds no trailer; MuPDF finds the catalog again.
            {"trailer missing", pdf.left(pdf.indexOf("trailer")), repaired, kBound},
            // Page trees that qpdf reads and pdftk or MuPDF do not.
            {"page tree direct", directPages(), repaired, kBound},
            {"page tree is a page",
             pagesIsAPage(),
             repaired,
             {{0, "a", 1}, {1, "A1", 2}, {0, "b", 3}, {1, "B1", 3}, {0, "c", 4}, {1, "C1", 4}}},
            {"junk before the header", QByteArray(300, 'J') + "\n" + pdf, QString(), kBound},
            // Nothing to bind, and nothing left to repair.
            {"page tree empty",
             replaced(pdf, "/Kids [3 0 R 4 0 R] /Count 2", "/Kids [] /Count 0"),
             "\"%1\" has no pages, so there is nothing of it to bind. Leave it out.",
             {}},
            {"no objects at all",
             "%PDF-1.4\ngarbage\n",
             "\"%1\" is damaged and could not be repaired: its cross-reference table and trailer "
             "are missing.",
             {}},
        };
        for (const auto &[name, bytes, says, outline] : rows)
            for (const char *assembler : {"pdftk", "mupdf"})
                QTest::addRow("%s, %s", name, assembler)
                    << bytes << says << outline << QString(assembler);
    }

    void damagedSource() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QFETCH(QList<OutlineEntry>, outline);
        QFETCH(QString, assembler);
        TestEnv env;
        const QString src = env.work() + "/src";
        QDir().mkpath(src);
        minipdf::write(src + "/a.pdf", {101, 102}, {{"A1", 2, {}}});
        const QString b = env.writeFile("work/src/b.pdf", bytes);
        minipdf::write(src + "/c.pdf", {301}, {{"C1", 1, {}}});
        const QMap<QString, QByteArray> before = folderSnapshot(src);
        const QString output = env.work() + "/out.pdf";

        const BindRun r =
            runBind(ourToolArgs() + QStringList{"--assembler", assembler, "-o", output,
                                                src + "/a.pdf", b, src + "/c.pdf"});
        QVERIFY2(r.status == (outline.isEmpty() ? 1 : 0), qPrintable(r.err));
        if (!says.isEmpty())
            QVERIFY2(r.err.contains(says.arg(b)), qPrintable(r.err));
        QVERIFY2(!r.err.contains("Exception"), qPrintable(r.err));
        if (!outline.isEmpty()) {
            QCOMPARE(minipdf::qpdfPageCount(output), outline.last().page);
            QCOMPARE(minipdf::outline(output), outline);
            const QList<int> widths = minipdf::pageWidths(output);
            QCOMPARE(widths.first(), 101);
            QCOMPARE(widths.at(2), 201);
            QCOMPARE(widths.last(), 301);
            // The link of the middle's first page still leads to its second.
            if (outline.last().page == 5)
                QCOMPARE(minipdf::linkTargets(output).at(2), QList<int>{4});
        }
        QCOMPARE(folderSnapshot(src), before);
        const QString work = env.tmpDir() + "/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}";
        QCOMPARE(folderSnapshot(work), (QMap<QString, QByteArray>{}));
    }
};

QTEST_GUILESS_MAIN(TestBindRepair)
#include "tst_bindrepair.moc"

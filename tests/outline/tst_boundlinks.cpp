/*
 * Writes two small source PDFs full of links, binds them with quiresmith-bind and checks where
 * each annotation of the result leads. The writers use the same destination names for different
 * pages, so names that got mixed up in the output show as wrong page numbers. Annotations reopens
 * the bound file and reduces every annotation to one line of text, following named destinations
 * down to a page. Both tests run once per assembler and compare those lines, in page order and
 * then /Annots order, with a fixed list.
 */
#include "PdfFixture.h"

#include "support/TestEnv.h"

#include <QtTest>

#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <map>

// Whole runs of quiresmith-bind with each assembler (the real pdftk, and
// quiresmith-mupdf onto mutool) and the built quiresmith-outline, on sources whose links
// reach their targets every way a PDF allows, with the same destination names in both
// sources. Every link of the output must land on the right page, and notes must survive.
namespace {

const QString kBind = QStringLiteral(QS_BIN_DIR "/quiresmith-bind");

// Appends to the page's /Annots, so annotations keep the order of the calls, and the expected
// lists in the tests rely on that order. The given keys go in last and can replace the default
// /Rect.
QPDFObjectHandle annotation(PdfFixture &f, int pageIndex, const std::string &subtype,
                            const std::map<std::string, QPDFObjectHandle> &keys) {
    QPDFObjectHandle page = f.page(pageIndex);
    QPDFObjectHandle annot = f.pdf().makeIndirectObject(QPDFObjectHandle::newDictionary());
    annot.replaceKey("/Type", pdfName("/Annot"));
    annot.replaceKey("/Subtype", pdfName(subtype));
    annot.replaceKey("/Rect",
                     pdfArray({pdfNumber(10), pdfNumber(10), pdfNumber(50), pdfNumber(30)}));
    for (const auto &[key, value] : keys)
        annot.replaceKey(key, value);
    // The array is made with the first annotation. getKey returns a handle to the same array, so
    // appendItem changes the page itself.
    if (!page.getKey("/Annots").isArray())
        page.replaceKey("/Annots", QPDFObjectHandle::newArray());
    page.getKey("/Annots").appendItem(annot);
    return annot;
}

QPDFObjectHandle dict(const std::map<std::string, QPDFObjectHandle> &keys) {
    return QPDFObjectHandle::newDictionary(keys);
}

QPDFObjectHandle goTo(QPDFObjectHandle dest) {
    return dict({{"/S", pdfName("/GoTo")}, {"/D", dest}});
}

// The name tree of destinations, split over two leaves, and the old /Dests dictionary.
void addNames(PdfFixture &f, const std::vector<std::pair<std::string, QPDFObjectHandle>> &tree,
              const std::map<std::string, QPDFObjectHandle> &old) {
    // Each name gets a leaf of its own, with /Limits naming it twice as both lowest and highest
    // key. Readers search a name tree by order, so callers must pass the names sorted, as "intro"
    // before "sec".
    std::vector<QPDFObjectHandle> kids;
    for (const auto &[name, dest] : tree)
        kids.push_back(f.pdf().makeIndirectObject(
            dict({{"/Limits", pdfArray({pdfString(name), pdfString(name)})},
                  {"/Names", pdfArray({pdfString(name), dest})}})));
    f.pdf().getRoot().replaceKey(
        "/Names", dict({{"/Dests", dict({{"/Kids", QPDFObjectHandle::newArray(kids)}})}}));
    // The keys here are PDF names with their slash, such as "/old", while the tree above is keyed
    // by strings.
    f.pdf().getRoot().replaceKey("/Dests", dict(old));
}

// Source A, three pages: page 1 links to its pages every way; page 2 holds a note and
// a highlight. Its names "intro" and "sec" are B's names too.
void writeSourceA(const std::string &path) {
    // The six links below lead, in order, to pages 3, 2, 3, 2 and 1 and to a web address. Between
    // them they use a direct destination, a name string, an action with a name, an action with a
    // direct destination and an old-style name.
    PdfFixture f(3);
    // "intro" points straight at a destination array, while "sec" goes through a dictionary with
    // /D, so both allowed forms of a tree value are covered.
    addNames(
        f,
        {{"intro", pdfDest(f.page(2), "/Fit")},
         {"sec",
          dict({{"/D", pdfDest(f.page(1), "/XYZ", {pdfNumber(0), pdfNumber(700), pdfNull()})}})}},
        {{"/old", pdfDest(f.page(0), "/FitH", {pdfNumber(500)})}});
    annotation(f, 0, "/Link",
               {{"/Dest", pdfDest(f.page(2), "/XYZ", {pdfNumber(0), pdfNumber(100), pdfNull()})}});
    annotation(f, 0, "/Link", {{"/Dest", pdfString("sec")}});
    annotation(f, 0, "/Link", {{"/A", goTo(pdfString("intro"))}});
    annotation(f, 0, "/Link", {{"/A", goTo(pdfDest(f.page(1), "/Fit"))}});
    annotation(f, 0, "/Link", {{"/Dest", pdfName("/old")}});
    annotation(
        f, 0, "/Link",
        {{"/A", dict({{"/S", pdfName("/URI")}, {"/URI", pdfString("https://example.org/")}})}});
    annotation(f, 1, "/Text",
               {{"/Contents", pdfString("A note")}, {"/Open", QPDFObjectHandle::newBool(true)}});
    annotation(
        f, 1, "/Highlight",
        {{"/Contents", pdfString("marked")},
         {"/QuadPoints", pdfArray({pdfNumber(10), pdfNumber(30), pdfNumber(50), pdfNumber(30),
                                   pdfNumber(10), pdfNumber(10), pdfNumber(50), pdfNumber(10)})}});
    f.save(path);
}

// Source B, two pages, the same names leading elsewhere, and a link to another file.
void writeSourceB(const std::string &path) {
    // After A's three pages, B's pages 1 and 2 become 4 and 5. Here "intro" is B's first page and
    // "sec" its second, where A has its third and second.
    PdfFixture f(2);
    addNames(f, {{"intro", pdfDest(f.page(0), "/Fit")}, {"sec", pdfDest(f.page(1), "/Fit")}},
             {{"/old", pdfDest(f.page(1), "/Fit")}});
    annotation(f, 1, "/Link", {{"/Dest", pdfString("sec")}});
    annotation(f, 1, "/Link", {{"/A", goTo(pdfString("intro"))}});
    annotation(f, 1, "/Link", {{"/Dest", pdfName("/old")}});
    // Page 0 here counts inside other.pdf, so binding must leave this link alone and not shift it.
    annotation(f, 1, "/Link",
               {{"/A", dict({{"/S", pdfName("/GoToR")},
                             {"/F", pdfString("other.pdf")},
                             {"/D", pdfArray({pdfNumber(0), pdfName("/Fit")})}})}});
    f.save(path);
}

// Every annotation of the file as "page N: subtype -> where it leads", pages 1-based.
class Annotations {
public:
    explicit Annotations(const QString &path) {
        m_pdf.processFile(path.toLocal8Bit().constData());
        auto pages = QPDFPageDocumentHelper(m_pdf).getAllPages();
        // Numbers all pages before any link is looked at, because a link may lead to a later page.
        // Pages are told apart by object ID, which is also what a destination's first element
        // refers to.
        for (std::size_t i = 0; i < pages.size(); ++i)
            m_pageNumber[pages[i].getObjectHandle().getObjGen()] = int(i) + 1;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            QPDFObjectHandle annots = pages[i].getObjectHandle().getKey("/Annots");
            if (!annots.isArray())
                continue;
            for (QPDFObjectHandle annot : annots.aitems())
                m_lines << QString("page %1: %2 -> %3")
                               .arg(i + 1)
                               .arg(QString::fromStdString(annot.getKey("/Subtype").getName()))
                               .arg(where(annot));
        }
    }
    // The lines are plain strings that need nothing from the open PDF. The reference lasts as long
    // as the object, so the tests filter it into a new list within the same statement.
    const QStringList &lines() const { return m_lines; }

private:
    // An action wins over /Dest. URI and GoToR actions return at once, as their targets lie
    // outside this file. An annotation with /Contents returns that text before any destination is
    // looked at, which is how notes and highlights show up in the lines.
    QString where(QPDFObjectHandle annot) {
        QPDFObjectHandle action = annot.getKey("/A");
        QPDFObjectHandle dest = annot.getKey("/Dest");
        if (action.isDictionary()) {
            const std::string kind = action.getKey("/S").getName();
            if (kind == "/URI")
                return QString::fromStdString(action.getKey("/URI").getUTF8Value());
            if (kind == "/GoToR")
                return "file " + QString::fromStdString(action.getKey("/F").getUTF8Value());
            dest = action.getKey("/D");
        }
        if (annot.getKey("/Contents").isString())
            return QString::fromStdString(annot.getKey("/Contents").getUTF8Value());
        // Each round takes one step: a string through the name tree, a name through /Dests, a
        // dictionary through its /D. A's "sec" needs two, from string to dictionary to array, and
        // the remaining rounds leave an array as it is. The limit ends names that lead round in a
        // circle.
        for (int hops = 0; hops < 4; ++hops) {
            if (dest.isString())
                dest = namedInTree(dest.getUTF8Value());
            else if (dest.isName())
                dest = m_pdf.getRoot().getKey("/Dests").getKey(dest.getName());
            else if (dest.isDictionary())
                dest = dest.getKey("/D");
        }
        // A name that was not found arrives here as null.
        if (!dest.isArray() || dest.getArrayNItems() == 0)
            return "nowhere";
        // A first element that is no page object of this file, such as a bare number, is reported
        // as text of its own, so the test output tells it from a missing destination.
        const auto found = m_pageNumber.find(dest.getArrayItem(0).getObjGen());
        return found == m_pageNumber.end() ? "not a page" : QString("page %1").arg(found->second);
    }

    QPDFObjectHandle namedInTree(const std::string &name) {
        QPDFObjectHandle tree = m_pdf.getRoot().getKey("/Names").getKey("/Dests");
        QPDFObjectHandle found = QPDFObjectHandle::newNull();
        if (tree.isDictionary())
            QPDFNameTreeObjectHelper(tree, m_pdf).findObject(name, found);
        return found;
    }

    QPDF m_pdf;
    std::map<QPDFObjGen, int> m_pageNumber;
    QStringList m_lines;
};

} // namespace

class TestBoundLinks : public QObject {
    Q_OBJECT
    TestEnv env;

    // Binds A and B with the assembler; returns the output's path.
    QString bind(const QString &assembler) {
        // Both sources are written again for each call, so no test depends on another having run.
        // The output name holds only the assembler, so the two tests write to the same path for
        // it.
        const QString a = env.work() + "/a.pdf";
        const QString b = env.work() + "/b.pdf";
        writeSourceA(a.toStdString());
        writeSourceB(b.toStdString());
        const QString out = env.work() + "/out-" + assembler + ".pdf";
        QProcess bind;
        bind.start(kBind, {"-o", out, "--force", "--assembler", assembler, "--pdftk",
                           "/usr/bin/pdftk", "--mupdf", QS_BIN_DIR "/quiresmith-mupdf", "--outline",
                           QS_BIN_DIR "/quiresmith-outline", a, b});
        // Waits without a time limit. On a failed run the program's error output goes to the test
        // log, and the callers check for the empty path that a non-zero exit code gives.
        bind.waitForFinished(-1);
        if (bind.exitStatus() != QProcess::NormalExit || bind.exitCode() != 0)
            qWarning("%s", bind.readAllStandardError().constData());
        return bind.exitCode() == 0 ? out : QString();
    }

private slots:
    // Checked first, so a missing program fails here by name and not later as an output that
    // cannot be opened.
    void initTestCase() { QVERIFY(QFileInfo(kBind).isExecutable()); }

    // Qt Test does not run slots ending in _data as tests; the two _data slots below call this one
    // to share its rows. The column name must match the one in QFETCH.
    void assemblers_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }

    // A: pages 1-3, B: pages 4-5; equal names lead to each source's own pages.
    void everyLinkLandsOnItsPage_data() { assemblers_data(); }
    void everyLinkLandsOnItsPage() {
        QFETCH(QString, assembler);
        const QString out = bind(assembler);
        QVERIFY(!out.isEmpty());
        const QStringList links = Annotations(out).lines().filter(": /Link");
        // The first six lines are A's and the last four B's. B's "intro" must give page 4; if A's
        // meaning of the name had won, it would give page 3.
        QCOMPARE(links,
                 (QStringList{"page 1: /Link -> page 3", "page 1: /Link -> page 2",
                              "page 1: /Link -> page 3", "page 1: /Link -> page 2",
                              "page 1: /Link -> page 1", "page 1: /Link -> https://example.org/",
                              "page 5: /Link -> page 5", "page 5: /Link -> page 4",
                              "page 5: /Link -> page 5", "page 5: /Link -> file other.pdf"}));
    }

    void notesSurvive_data() { assemblers_data(); }
    void notesSurvive() {
        QFETCH(QString, assembler);
        const QString out = bind(assembler);
        QVERIFY(!out.isEmpty());
        // Both are on A's second page, which keeps its number because A comes first. B has no
        // notes, so the list also shows that none were added or doubled.
        QCOMPARE(Annotations(out).lines().filter(QRegularExpression(": /(Text|Highlight)")),
                 (QStringList{"page 2: /Text -> A note", "page 2: /Highlight -> marked"}));
    }
};

QTEST_GUILESS_MAIN(TestBoundLinks)
#include "tst_boundlinks.moc"

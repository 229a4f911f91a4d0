/*
 * Writes small PDFs object by object and reads finished ones back through qpdf and mutool.
 * document and oddTree reserve numbers in a Builder so that objects can refer to each other before
 * their bodies exist, then file lays the bodies out and derives the cross-reference table from
 * their positions. Pages are told apart by their widths, which pageWidths reads back. The readers
 * wait for the outside program and take only its standard output, so a failed run shows up as an
 * empty or -1 result and not as an error.
 */
#include "MiniPdf.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace minipdf {

namespace {

// A text string as UTF-16BE with its BOM, in hex, so any title survives.
QByteArray textString(const QString &text) {
    // Adding 0x10000 makes five hex digits whose leading 1 is cut off, which keeps the zeros: "A"
    // is 10041, then 0041. Characters beyond 16 bits go out as their two surrogates.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + ">";
}

// Numbers start at 1 and have no gaps: object n is m_bodies[n - 1]. A reserved number must get its
// body before file is called, or an empty object is written.
class Builder {
public:
    // Reserves an object number; its body is set later.
    int reserve() {
        m_bodies.append(QByteArray());
        return int(m_bodies.size());
    }
    void set(int number, const QByteArray &body) { m_bodies[number - 1] = body; }

    QByteArray file(int root) const {
        QByteArray out = "%PDF-1.4\n";
        QList<qsizetype> offsets;
        for (qsizetype i = 0; i < m_bodies.size(); ++i) {
            // The table needs the byte position of each "N 0 obj", so it is noted before the
            // object is appended.
            offsets.append(out.size());
            out += QByteArray::number(i + 1) + " 0 obj\n" + m_bodies.at(i) + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        // The table counts one entry more than there are objects, for the free entry 0. An entry
        // must be exactly 20 bytes long, hence the padding to ten digits and the space before the
        // newline.
        out += "xref\n0 " + QByteArray::number(m_bodies.size() + 1) + "\n0000000000 65535 f \n";
        for (qsizetype offset : offsets)
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(m_bodies.size() + 1) + " /Root " +
               QByteArray::number(root) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) +
               "\n%%EOF\n";
        return out;
    }

private:
    QList<QByteArray> m_bodies;
};

QByteArray ref(int number) {
    return QByteArray::number(number) + " 0 R";
}

// Writes the items under parent; returns {first, last, visible count}.
struct Span {
    int first = 0;
    int last = 0;
    int count = 0;
};

// Siblings get their numbers first, so that /Next can name an item not yet written. Children are
// reserved during the recursion and so are numbered after all their parent's siblings.
Span addItems(Builder &b, const QList<Bookmark> &items, int parent, const QList<int> &pages) {
    Span span;
    QList<int> numbers;
    for (qsizetype i = 0; i < items.size(); ++i)
        numbers.append(b.reserve());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Bookmark &item = items.at(i);
        // A page outside the document is clamped: with three pages, 9 leads to the last and 0 to
        // the first.
        const int page = pages.value(qBound(0, item.page - 1, int(pages.size()) - 1));
        QByteArray body = "<< /Title " + textString(item.title) + " /Parent " + ref(parent) +
                          " /Dest [" + ref(page) + " /Fit]";
        if (i > 0)
            body += " /Prev " + ref(numbers.at(i - 1));
        if (i + 1 < items.size())
            body += " /Next " + ref(numbers.at(i + 1));
        // The children go first because the parent's body needs their first and last numbers and
        // their count.
        const Span children = addItems(b, item.children, numbers.at(i), pages);
        if (!item.children.isEmpty())
            body += " /First " + ref(children.first) + " /Last " + ref(children.last) + " /Count " +
                    QByteArray::number(children.count);
        b.set(numbers.at(i), body + " >>");
        // Items are written open, so all descendants count: one item with three children beside a
        // plain one gives 5.
        span.count += 1 + children.count;
    }
    if (!numbers.isEmpty()) {
        span.first = numbers.first();
        span.last = numbers.last();
    }
    return span;
}

} // namespace

// The objects come in a fixed order: for two pages the catalog is 1, the page tree 2, the pages 3
// and 4, and the outline root, if there is one, 5. pageLabels is pasted unchanged into the /Nums
// array.
QByteArray document(const QList<int> &widths, const QList<Bookmark> &outline,
                    const QList<Link> &links, const QByteArray &pageLabels) {
    Builder b;
    const int catalog = b.reserve();
    const int pageTree = b.reserve();
    QList<int> pages;
    QByteArray kids;
    for (qsizetype i = 0; i < widths.size(); ++i)
        pages.append(b.reserve());
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // All page numbers are reserved by now, so a link may lead to a later page. Unlike a
        // bookmark's page, toPage is not clamped.
        QByteArray annots;
        for (const Link &link : links)
            if (link.onPage == i + 1)
                annots += "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [" +
                          ref(pages.value(link.toPage - 1)) + " /Fit] >> ";
        b.set(pages.at(i),
              "<< /Type /Page /Parent " + ref(pageTree) + " /MediaBox [0 0 " +
                  QByteArray::number(widths.at(i)) + " 200]" +
                  (annots.isEmpty() ? QByteArray() : " /Annots [" + annots.trimmed() + "]") +
                  " >>");
        kids += ref(pages.at(i)) + " ";
    }
    b.set(pageTree, "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " +
                        QByteArray::number(widths.size()) + " >>");
    QByteArray catalogBody = "<< /Type /Catalog /Pages " + ref(pageTree);
    if (!outline.isEmpty()) {
        const int outlines = b.reserve();
        const Span top = addItems(b, outline, outlines, pages);
        b.set(outlines, "<< /Type /Outlines /First " + ref(top.first) + " /Last " + ref(top.last) +
                            " /Count " + QByteArray::number(top.count) + " >>");
        catalogBody += " /Outlines " + ref(outlines);
    }
    if (!pageLabels.isEmpty())
        catalogBody += " /PageLabels << /Nums [" + pageLabels + "] >>";
    b.set(catalog, catalogBody + " >>");
    return b.file(catalog);
}

// Builds page trees of unusual shape. claimedCount goes into the root's /Count as given, whether
// or not it agrees with the kids.
QByteArray oddTree(OddTree kind, int claimedCount) {
    Builder b;
    const int catalog = b.reserve();
    const int pageTree = b.reserve();
    // Returns just the dictionary; the caller makes it an object of its own through add or places
    // it inline.
    auto page = [&](int width, int parent, const QByteArray &extra = {}) {
        return "<< /Type /Page /Parent " + ref(parent) + " /MediaBox [0 0 " +
               QByteArray::number(width) + " 200]" + extra + " >>";
    };
    auto add = [&](const QByteArray &body) {
        const int number = b.reserve();
        b.set(number, body);
        return ref(number);
    };
    QByteArray kids;
    switch (kind) {
    case OddTree::SharedPage: {
        // Two page objects fill three places, so the widths in order are 201, 202, 201.
        const QByteArray first = add(page(201, pageTree));
        kids = first + " " + add(page(202, pageTree)) + " " + first;
        break;
    }
    case OddTree::DirectPage:
        // The third page stands in /Kids as a dictionary and has no object number.
        kids =
            add(page(201, pageTree)) + " " + add(page(202, pageTree)) + " " + page(203, pageTree);
        break;
    case OddTree::PageWithKids: {
        kids = add(page(201, pageTree));
        // Reserved early because the pages below name this node as their parent. The node calls
        // itself a /Page yet has kids: a reader that takes it for a leaf sees width 209, one that
        // descends sees 203 and 204.
        const int node = b.reserve();
        const QByteArray under = add(page(203, node)) + " " + add(page(204, node));
        b.set(node, page(209, pageTree, " /Kids [" + under + "] /Count 2"));
        kids += " " + ref(node);
        break;
    }
    case OddTree::PageWithEmptyKids:
        // The middle page carries an empty /Kids array, which tells a test on the key's presence
        // from one on its content.
        kids = add(page(201, pageTree)) + " " + add(page(202, pageTree, " /Kids []")) + " " +
               add(page(203, pageTree));
        break;
    }
    b.set(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                        QByteArray::number(claimedCount) + " >>");
    b.set(catalog, "<< /Type /Catalog /Pages " + ref(pageTree) + " >>");
    return b.file(catalog);
}

void write(const QString &path, const QList<int> &widths, const QList<Bookmark> &outline,
           const QList<Link> &links) {
    QFile file(path);
    const QByteArray bytes = document(widths, outline, links);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

namespace {

// Waits without a time limit. The exit status is not looked at, and a program that cannot be
// started yields empty bytes.
QByteArray outputOf(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

// Lists a parent before its kids, so the depths alone are enough to rebuild the tree.
void addEntries(const QJsonArray &items, int depth, QList<OutlineEntry> &entries) {
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        // An item without a numeric target page gets page 0.
        entries.append(
            {depth, item.value("title").toString(), item.value("destpageposfrom1").toInt(0)});
        addEntries(item.value("kids").toArray(), depth + 1, entries);
    }
}

} // namespace

QList<OutlineEntry> outline(const QString &path) {
    const QJsonDocument json =
        QJsonDocument::fromJson(outputOf("qpdf", {"--json=2", "--json-key=outlines", path}));
    QList<OutlineEntry> entries;
    addEntries(json.object().value("outlines").toArray(), 0, entries);
    return entries;
}

// Gives -1 when qpdf's output has no page array, which keeps a failed run apart from a count of 0.
int qpdfPageCount(const QString &path) {
    const QJsonDocument json =
        QJsonDocument::fromJson(outputOf("qpdf", {"--json=2", "--json-key=pages", path}));
    const QJsonValue pages = json.object().value("pages");
    return pages.isArray() ? int(pages.toArray().size()) : -1;
}

// Empty when the catalog sets no mode, for which mutool prints null; otherwise the name as mutool
// prints it.
QString pageMode(const QString &path) {
    const QString mode =
        QString::fromUtf8(outputOf("mutool", {"show", path, "trailer/Root/PageMode"})).trimmed();
    return mode == "null" ? QString() : mode;
}

// Gives one list per page with an entry for each annotation, holding the target's page number from
// 1.
QList<QList<int>> linkTargets(const QString &path) {
    const QJsonObject json =
        QJsonDocument::fromJson(
            outputOf("qpdf", {"--json=2", "--json-key=pages", "--json-key=qpdf", path}))
            .object();
    // The second element of the "qpdf" array maps keys such as "obj:5 0 R" to the objects.
    const QJsonObject objects = json.value("qpdf").toArray().at(1).toObject();
    // Follows a reference one step and passes a direct value through, so callers need not know
    // which of the two they hold.
    auto resolved = [&](const QJsonValue &value) {
        return value.isString() && value.toString().endsWith(" R")
                   ? objects.value("obj:" + value.toString()).toObject().value("value")
                   : value;
    };
    QStringList pageRefs;
    for (const QJsonValue &page : json.value("pages").toArray())
        pageRefs.append(page.toObject().value("object").toString());
    QList<QList<int>> targets;
    for (const QString &pageRef : pageRefs) {
        QList<int> onPage;
        const QJsonObject page = resolved(QJsonValue(pageRef)).toObject();
        for (const QJsonValue &annot : resolved(page.value("/Annots")).toArray()) {
            const QJsonObject annotation = resolved(annot).toObject();
            QJsonValue dest = resolved(annotation.value("/Dest"));
            // A link may keep its destination in an action's /D instead.
            if (dest.isUndefined())
                dest = resolved(resolved(annotation.value("/A")).toObject().value("/D"));
            // The first element stays an unresolved reference, to be compared with pageRefs. A
            // named destination is no array, so it is not found, and -1 + 1 gives 0.
            const QString target = resolved(dest).toArray().at(0).toString();
            onPage.append(int(pageRefs.indexOf(target)) + 1);
        }
        targets.append(onPage);
    }
    return targets;
}

// Takes the box's right edge as the width, which holds for boxes that start at 0, as those written
// above do.
QList<int> pageWidths(const QString &path) {
    QList<int> widths;
    static const QRegularExpression box(R"re(<MediaBox l="[^"]*" b="[^"]*" r="([0-9.]+)")re");
    for (auto match = box.globalMatch(QString::fromUtf8(outputOf("mutool", {"pages", path})));
         match.hasNext();)
        widths.append(qRound(match.next().captured(1).toDouble()));
    return widths;
}

} // namespace minipdf

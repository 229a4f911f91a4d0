/*
 * Sorts the page numbers in pdftk's verbose output by source while the bytes stream in. feed()
 * cuts whole lines for readLine(), which files each page under the source that sourceNamedAtEnd()
 * finds and makes that source the current one. A single unreadable line makes pages() return
 * nothing.
 */
#include "core/pipeline/PdftkListing.h"

#include "core/platform/CodePage.h"

namespace qs {

namespace {

const QLatin1StringView kAdding("Adding page ");
const QLatin1StringView kFrom(" from ");

} // namespace

PdftkListing::PdftkListing(QStringList files) : m_files(std::move(files)) {
    m_pages.resize(m_files.size());
}

void PdftkListing::feed(const QByteArray &bytes) {
    m_partial += bytes;
    qsizetype start = 0;
    for (qsizetype end = m_partial.indexOf('\n'); end >= 0; end = m_partial.indexOf('\n', start)) {
        readLine(m_partial.mid(start, end - start));
        start = end + 1;
    }
    m_partial.remove(0, start);
}

std::optional<QList<QList<qint64>>> PdftkListing::pages() {
    // The last line may come without a line break; it is read before the check below, since it too
    // can be unreadable.
    if (!m_partial.isEmpty())
        readLine(std::exchange(m_partial, QByteArray()));
    if (m_unreadable)
        return std::nullopt;
    return m_pages;
}

int PdftkListing::sourceNamedAtEnd(QStringView line) const {
    // A line naming an earlier source finds no match here and gives -1, which makes the listing
    // unreadable.
    for (int i = std::max(0, m_current.load()); i < int(m_files.size()); ++i) {
        const QString &file = m_files.at(i);
        // The " from " test keeps "book.pdf" from matching a line that ends in "notebook.pdf".
        if (line.endsWith(file) && line.chopped(file.size()).endsWith(kFrom))
            return i;
    }
    return -1;
}

void PdftkListing::readLine(const QByteArray &bytes) {
    const QString text = systemToUtf8(QString::fromUtf8(bytes));
    // pdftk indents the line; a file's name may end in a blank, so only the line end goes.
    QStringView line(text);
    if (line.endsWith(u'\r'))
        line.chop(1);
    while (!line.isEmpty() && line.front().isSpace())
        line = line.mid(1);
    if (!line.startsWith(kAdding))
        return;
    line = line.mid(kAdding.size());
    // The page's number, then what pdftk says of its rotation, then the file.
    qsizetype digits = 0;
    while (digits < line.size() && line.at(digits) >= u'0' && line.at(digits) <= u'9')
        ++digits;
    bool whole = false;
    const qint64 page = line.left(digits).toLongLong(&whole);
    const int source = sourceNamedAtEnd(line);
    // "12 from" passes with digits at 2; "12x" fails on the missing blank.
    if (!whole || page < 1 || digits >= line.size() || line.at(digits) != u' ' || source < 0) {
        m_unreadable = true;
        return;
    }
    m_pages[source].append(page);
    m_current.store(source);
}

} // namespace qs

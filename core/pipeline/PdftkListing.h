#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <atomic>
#include <optional>

namespace qs {

// What pdftk tells of a join run with the keyword "verbose": among other lines, one
// "Adding page N ... from FILE" for every page it puts into the output, in order, FILE
// as it was given on the command line. The listing is fed as it streams in, on one
// thread; how far it has come may be asked from any other meanwhile.
class PdftkListing {
public:
    // files: what pdftk was given for each source, in order, no two alike.
    explicit PdftkListing(QStringList files);

    void feed(const QByteArray &bytes);
    // The source whose pages pdftk is adding now (0-based), -1 before the first.
    int current() const { return m_current.load(); }

    // Once the listing is complete: for each source, the numbers of its pages in the
    // order they were added. None when the listing cannot be read this way: a line that
    // speaks of adding a page but names no source still to come, a page that is not a
    // whole number, or a source listed again after the next one began.
    std::optional<QList<QList<qint64>>> pages();

private:
    void readLine(const QByteArray &bytes);
    // The first source from the current one on whose file ends the line, or -1.
    int sourceNamedAtEnd(QStringView line) const;

    QStringList m_files;
    QList<QList<qint64>> m_pages;
    QByteArray m_partial;
    bool m_unreadable = false;
    std::atomic<int> m_current{-1};
};

} // namespace qs

/*
 * Gathers a tool's standard error in a bounded head and tail, boils it down to the lines worth
 * showing and turns two kinds of pdftk failure into advice. Chunks come in through append; summary
 * can be asked at any point and changes nothing. The hints work on the summary's text, not on the
 * raw bytes.
 */
#include "core/pipeline/ToolErrors.h"

#include <QRegularExpression>
#include <QStringList>

namespace qs {

namespace {

constexpr qsizetype kPartBytes = 4096;
constexpr qsizetype kMostLines = 12;
constexpr qsizetype kFirstLines = 4;

bool isStackFrame(const QString &line) {
    static const QRegularExpression frame(R"(^(at \S+\(.*\)|\.\.\. \d+ more)$)");
    return frame.match(line).hasMatch();
}

QStringList meaningfulLines(const QByteArray &bytes, bool dropFirst, bool dropLast) {
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    // A line cut at the edge of a kept part is only half there.
    if (dropFirst && !lines.isEmpty())
        lines.removeFirst();
    if (dropLast && !lines.isEmpty())
        lines.removeLast();
    QStringList kept;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !isStackFrame(trimmed))
            kept.append(trimmed);
    }
    return kept;
}

} // namespace

void ToolErrors::append(const QByteArray &chunk) {
    if (m_head.size() < kPartBytes) {
        const qsizetype room = kPartBytes - m_head.size();
        // The head fills first and never changes afterwards; what does not fit goes on to the
        // tail.
        m_head += chunk.left(room);
        if (chunk.size() <= room)
            return;
        m_tail += chunk.mid(room);
    } else {
        m_tail += chunk;
    }
    // The tail may grow to 8192 bytes before it is cut back to 4096, which spares a copy on each
    // small chunk. From then on its size no longer shows that bytes were lost, hence m_cut.
    if (m_tail.size() > 2 * kPartBytes) {
        m_tail = m_tail.right(kPartBytes);
        m_cut = true;
    }
}

QString ToolErrors::summary() const {
    QStringList lines;
    // With 5000 bytes the tail holds 904, and both parts are joined before decoding, so a line or
    // UTF-8 character across the seam stays whole. With 10000 the tail holds 5904, of which the
    // last 4096 are used, and the broken lines at the gap are dropped.
    if (m_cut || m_tail.size() > kPartBytes) {
        lines = meaningfulLines(m_head, false, true);
        lines += meaningfulLines(m_tail.right(kPartBytes), true, false);
    } else {
        lines = meaningfulLines(m_head + m_tail, false, false);
    }
    if (lines.size() > kMostLines)
        lines = lines.mid(0, kFirstLines) + QStringList{"…"} +
                lines.mid(lines.size() - (kMostLines - kFirstLines));
    return lines.join('\n');
}

namespace {

// The source a pdftk hint speaks of: the one named, else any.
QString pdftkSource(const QString &subject) {
    return subject.isEmpty() ? QString("one of the sources") : QString("\"%1\"").arg(subject);
}

} // namespace

QString outOfStackHint(const QString &toolName, const QString &summary, const QString &subject) {
    if (toolName != "pdftk" || !summary.contains("java.lang.StackOverflowError"))
        return QString();
    return QString("pdftk could not read %1: it ran out of stack, as it does on an outline "
                   "that loops back on itself or is nested very deep. The MuPDF assembler can "
                   "bind it (Options > Use MuPDFTool as Assembler, or --assembler mupdf).")
        .arg(pdftkSource(subject));
}

QString javaExceptionHint(const QString &toolName, const QString &summary, const QString &subject) {
    // Java's line "Exception in thread ..." can also announce a stack overflow, so both hints may
    // apply to one summary; which goes first is up to the caller.
    if (toolName != "pdftk" || !summary.contains("Exception"))
        return QString();
    return QString("pdftk could not read %1: the file is damaged or uses something pdftk does "
                   "not know. The MuPDF assembler may bind it (Options > Use MuPDFTool as "
                   "Assembler, or --assembler mupdf).")
        .arg(pdftkSource(subject));
}

} // namespace qs

/*
 * Finds the page count of listed files without holding up the caller for PDFs. Paths that need a
 * count wait in a first-in, first-out queue; images are read in-process, while other files go to
 * an external tool run as a child object. Either way the outcome, a count or the reason there is
 * none, is stored in one cache under the file version noted when the job was queued. Each store
 * arms a shared zero-delay timer, so listeners get a single signal and then read the cache.
 */
#include "gui/window/PageCounter.h"

#include "core/book/Book.h"
#include "core/pipeline/Assemblers.h"
#include "core/pipeline/PageCountAnswer.h"
#include "core/pipeline/RunTool.h"
#include "core/platform/CodePage.h"
#include "core/platform/Error.h"
#include "core/platform/ImageChecks.h"
#include "gui/window/BackgroundTool.h"

#include <QFile>

#include <utility>

CountTool CountTool::choose(const qs::ToolPaths &found, const QString &mutool,
                            const qs::ToolPaths &inUse, bool usePdftk) {
    if (!found.muPdfTool.isEmpty())
        return {Kind::MuPDF, found.muPdfTool};
    if (!mutool.isEmpty())
        return {Kind::Mutool, mutool};
    // With usePdftk set but no pdftk path known, the choice still falls through to the MuPDF tool
    // in use.
    if (usePdftk && !inUse.pdftk.isEmpty())
        return {Kind::Pdftk, inUse.pdftk};
    if (!inUse.muPdfTool.isEmpty())
        return {Kind::MuPDF, inUse.muPdfTool};
    return {};
}

qs::ToolCommand CountTool::command(const QString &source) const {
    switch (kind) {
    case Kind::MuPDF:
        return qs::muPDFToolQueryCommand(program, source);
    case Kind::Pdftk:
        return qs::pdftkQueryCommand(program, source);
    case Kind::Mutool:
        // Reads the document and its first page only: "Pages: N" stands after the header.
        return {program,
                {qs::plainArg("info"), qs::quotedArg(qs::utf8ToSystem(source)), qs::plainArg("1")}};
    case Kind::None:
        break;
    }
    return {};
}

qint32 CountTool::pageCount(const QByteArray &answer, const QString &source) const {
    const QString text = qs::withCrLfLineEnds(answer);
    // Mutool shares the MuPDF reader; only pdftk's answer has a different form.
    return kind == Kind::Pdftk
               ? qs::pdftkPageCount(text, source, qs::toolFileName(program, "pdftk"))
               : qs::muPDFToolPageCount(text, source, qs::toolFileName(program, "MuPDFTool"));
}

PageCounter::PageCounter(ToolChoice chooseTool, QObject *parent)
    : QObject(parent), m_chooseTool(std::move(chooseTool)) {
    m_notify.setSingleShot(true);
    m_notify.setInterval(0);
    connect(&m_notify, &QTimer::timeout, this, &PageCounter::countsChanged);
}

// The tools are children: each ends its group as it goes. Said here so that none reports
// back to a counter half taken apart.
PageCounter::~PageCounter() {
    for (const QPointer<BackgroundTool> &tool : std::as_const(m_running))
        delete tool.data();
}

void PageCounter::look(const QStringList &paths, bool again) {
    bool any = false;
    for (const QString &path : paths) {
        // Without `again`, a path the cache already holds is skipped here, before its file is
        // looked at.
        if (path.isEmpty() || (!again && m_counts.find(path)))
            continue;
        qs::FileIdentity version;
        if (qs::lookAtFile(m_counts, path, version))
            m_queue.append({path, version});
        // Set even when the file was not queued, so a look that starts no count still signals.
        any = true;
    }
    if (any)
        changed();
    startNext();
}

// Fills the free tool slots from the queue. With kAtOnce at 2 and five PDFs, two start and three
// wait; each tool that ends starts the next. An image takes no slot, but one queued behind two
// busy tools waits until either ends.
void PageCounter::startNext() {
    m_running.removeAll(nullptr);
    while (m_active < kAtOnce && !m_queue.isEmpty()) {
        const Job job = m_queue.takeFirst();
        if (qs::namesImage(job.path)) {
            countImage(job);
            continue;
        }
        // Asked anew for each job, so a changed choice applies to files still waiting. The
        // callback keeps its own copy, so an answer is read by the rules of the tool that gave it.
        const CountTool tool = m_chooseTool();
        if (tool.kind == CountTool::Kind::None) {
            finished(job, tool, false, {},
                     tr("no tool to count pages with was found (mutool or pdftk)."));
            continue;
        }
        auto *running = new BackgroundTool(
            tool.command(job.path), kLimitMs,
            [this, job, tool](const BackgroundTool::Result &result) {
                // The slot must be given back before startNext(), whose loop would otherwise still
                // see it as taken.
                --m_active;
                finished(job, tool, result.succeeded, result.output, result.reason);
                startNext();
            },
            this);
        m_running.append(running);
        ++m_active;
    }
}

void PageCounter::finished(const Job &job, const CountTool &tool, bool succeeded,
                           const QByteArray &output, const QString &reason) {
    qs::PageCount count{qs::PageCount::State::Unreadable, 0,
                        tr("\"%1\" cannot be read: %2").arg(job.path, reason)};
    if (succeeded) {
        try {
            const QString answer = QString::fromUtf8(output);
            // If pageCount() throws, the assignment never happens: the state stays Unreadable and
            // only the reason is replaced.
            count = {qs::PageCount::State::Counted,
                     tool.pageCount(output, job.path),
                     {},
                     qs::answerTellsOfSignature(answer),
                     qs::answerTellsOfLock(answer)};
        } catch (const qs::Error &error) {
            count.reason = error.message();
        }
        // A tool may succeed and still report 0 pages; that is stored as Unreadable, so a Counted
        // result from a tool has at least one page.
        if (count.state == qs::PageCount::State::Counted && count.pages < 1)
            count = {qs::PageCount::State::Unreadable, 0, tr("\"%1\" has no pages.").arg(job.path)};
    }
    m_counts.store(job.path, job.version, count);
    changed();
}

// An image is read here rather than by a tool: its pages are a TIFF's directories, else
// one, and what the Run would refuse in it is the reason it cannot be counted.
void PageCounter::countImage(const Job &job) {
    QFile file(job.path);
    qs::PageCount count{qs::PageCount::State::Unreadable, 0, QString()};
    if (!file.open(QIODevice::ReadOnly)) {
        count.reason = tr("\"%1\" cannot be read: %2").arg(job.path, file.errorString());
    } else {
        // The whole file is read into memory on the calling thread.
        const QByteArray bytes = file.readAll();
        if (const QString problem = qs::imageBytesProblem(bytes); !problem.isEmpty())
            count.reason = tr("The image \"%1\" %2").arg(job.path, problem);
        else
            count = {qs::PageCount::State::Counted, qs::imagePageCount(bytes), {}};
    }
    m_counts.store(job.path, job.version, count);
    changed();
}

void PageCounter::changed() {
    // A timer already pending is left alone: ten stores before control returns to the event loop
    // give one countsChanged.
    if (!m_notify.isActive())
        m_notify.start();
}

#pragma once

#include "core/book/PageCountCache.h"
#include "core/pipeline/ToolCommand.h"
#include "core/settings/Settings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class BackgroundTool;

// The tool the window counts pages with, and how its answer reads.
struct CountTool {
    enum class Kind { None, MuPDF, Mutool, Pdftk };
    Kind kind = Kind::None;
    QString program;

    // Our MuPDF adapter found beside the program (the count the MuPDF assembler binds by,
    // without pdftk's Java start for every file), else MuPDF's mutool on the PATH, else the
    // assembler in use.
    static CountTool choose(const qs::ToolPaths &found, const QString &mutool,
                            const qs::ToolPaths &inUse, bool usePdftk);
    qs::ToolCommand command(const QString &source) const;
    // The count in the tool's answer; throws qs::Error when there is none.
    qint32 pageCount(const QByteArray &answer, const QString &source) const;
};

// Counts the sources' pages in the background for the window (an image's pages are read
// at once, without a tool): a file is looked at when it
// is listed and again when asked (the window coming back to the front), counted once per
// version of the file, a few tools at a time, never blocking the window. Tools still at
// work when the counter goes are ended with everything they started.
class PageCounter : public QObject {
    Q_OBJECT
public:
    using ToolChoice = std::function<CountTool()>;

    explicit PageCounter(ToolChoice chooseTool, QObject *parent = nullptr);
    ~PageCounter() override;

    const qs::PageCountCache &counts() const { return m_counts; }

    // Looks at the paths (empty ones skipped): those never looked at, or with `again` every
    // one, so that files changed on disk are counted anew.
    void look(const QStringList &paths, bool again = false);

    // How many tools count at once, and how long one may take.
    static constexpr int kAtOnce = 2;
    static constexpr int kLimitMs = 120000;

signals:
    // Some counts changed; sent at most once per turn of the event loop.
    void countsChanged();

private:
    struct Job {
        QString path;
        qs::FileIdentity version;
    };
    void startNext();
    void countImage(const Job &job);
    void finished(const Job &job, const CountTool &tool, bool succeeded, const QByteArray &output,
                  const QString &reason);
    void changed();

    ToolChoice m_chooseTool;
    qs::PageCountCache m_counts;
    QList<Job> m_queue;
    QList<QPointer<BackgroundTool>> m_running;
    int m_active = 0; // tools at work
    QTimer m_notify;
};

#include "TestEnv.h"
#include "core/book/PageCountCache.h"
#include "core/book/SourcePages.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using qs::PageCount;
using State = qs::PageCount::State;
Q_DECLARE_METATYPE(qs::PageCount)

namespace {

qs::FileIdentity version(long long modified, off_t size = 100) {
    qs::FileIdentity id;
    id.exists = true;
    id.inode = 7;
    id.size = size;
    id.modifiedSec = modified;
    return id;
}

qs::BookEntry source(const QString &path, const QString &pages = QString()) {
    qs::BookEntry entry = qs::sourceEntry(path);
    entry.pages = pages;
    return entry;
}

} // namespace

// What the window knows of the sources' page counts before a Run: counted once per version
// of a file, and summed up in the status line as the Run would bind them.
class TestPageCounts : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // A file is counted once per version; a changed file again; a late answer about a
    // version the file has left behind is dropped.
    void countedOncePerVersion() {
        qs::PageCountCache cache;
        QVERIFY(!cache.find("/a.pdf"));
        QVERIFY(cache.look("/a.pdf", version(1)));
        QCOMPARE(cache.find("/a.pdf")->state, State::Counting);
        QVERIFY(!cache.look("/a.pdf", version(1)));
        cache.store("/a.pdf", version(1), {State::Counted, 12, {}});
        QVERIFY(!cache.look("/a.pdf", version(1)));
        QCOMPARE(cache.find("/a.pdf")->pages, 12);

        QVERIFY(cache.look("/a.pdf", version(2)));
        QCOMPARE(cache.find("/a.pdf")->state, State::Counting);
        cache.store("/a.pdf", version(1), {State::Counted, 12, {}});
        QCOMPARE(cache.find("/a.pdf")->state, State::Counting);
        QVERIFY(cache.look("/a.pdf", version(2, 50)));
        cache.store("/a.pdf", version(2, 50), {State::Counted, 3, {}});
        QCOMPARE(cache.find("/a.pdf")->pages, 3);
    }

    // Files no tool may be handed are refused at once, naming them: a missing one, a
    // folder, a FIFO (a tool would wait on it for ever).
    void filesNoToolMayReadAreRefused() {
        const QString good = env.writeFile("good.pdf", "%PDF-1.4\n");
        const QString folder = env.work() + "/folder.pdf";
        QVERIFY(QDir().mkpath(folder));
        const QString fifo = env.work() + "/fifo.pdf";
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString missing = env.work() + "/missing.pdf";
        qs::PageCountCache cache;
        qs::FileIdentity seen;
        QVERIFY(qs::lookAtFile(cache, good, seen));
        QVERIFY(seen.exists);
        QVERIFY(!qs::lookAtFile(cache, good, seen));
        for (const QString &path : {folder, fifo, missing}) {
            QVERIFY2(!qs::lookAtFile(cache, path, seen), qPrintable(path));
            QCOMPARE(cache.find(path)->state, State::Unreadable);
            QVERIFY2(cache.find(path)->reason.contains(path), qPrintable(cache.find(path)->reason));
        }
        // Rewritten, the file is a new version to count.
        QFile file(good);
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
        file.close();
        QVERIFY(qs::lookAtFile(cache, good, seen));
    }

    void cellsShowCountsAndSelections_data() {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<PageCount>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tipHolds");
        QTest::newRow("every page") << "" << PageCount{State::Counted, 1204, {}} << "1,204"
                                    << "";
        QTest::newRow("selected") << "2-4, last" << PageCount{State::Counted, 12, {}} << "4 of 12"
                                  << "";
        QTest::newRow("past the end")
            << "10-20" << PageCount{State::Counted, 12, {}} << "past the end of 12"
            << "10-20";
        QTest::newRow("counting") << "" << PageCount{} << "counting..."
                                  << "";
        QTest::newRow("unreadable")
            << "" << PageCount{State::Unreadable, 0, "\"/a.pdf\" is bad"} << "unreadable"
            << "is bad";
        const PageCount locked{
            .state = State::Counted, .pages = 12, .reason = {}, .isSigned = true, .isLocked = true};
        QTest::newRow("locked and signed, every page") << "" << locked << "locked, 12"
                                                       << "only with a password";
        QTest::newRow("locked, selected") << "2-4" << locked << "locked, 3 of 12"
                                          << "cannot stay valid";
    }
    void cellsShowCountsAndSelections() {
        QFETCH(QString, pages);
        QFETCH(PageCount, count);
        QFETCH(QString, text);
        QFETCH(QString, tipHolds);
        const qs::PageCountCell cell =
            qs::pageCountCell(source("/a.pdf", pages), &count, qs::groupingLocale(QLocale::c()));
        QCOMPARE(cell.text, text);
        QCOMPARE(cell.toolTip.isEmpty(), tipHolds.isEmpty());
        QVERIFY2(cell.toolTip.contains(tipHolds), qPrintable(cell.toolTip));
    }

    // The first page the preview shows: the selection's first, once the count is known.
    void firstSelectedPage() {
        const PageCount twelve{State::Counted, 12, {}};
        QCOMPARE(qs::firstSelectedPage(source("/a.pdf"), &twelve), qint64(1));
        QCOMPARE(qs::firstSelectedPage(source("/a.pdf", "last-3"), &twelve), qint64(12));
        QString error;
        QCOMPARE(qs::firstSelectedPage(source("/a.pdf", "13"), &twelve, &error), qint64(0));
        QVERIFY(error.contains("/a.pdf"));
        const PageCount counting;
        QCOMPARE(qs::firstSelectedPage(source("/a.pdf"), &counting), qint64(0));
        QCOMPARE(qs::firstSelectedPage(source("/a.pdf"), nullptr), qint64(0));
    }

    // The status line: the selected pages of every source; what is still counting, what
    // cannot be read and what cannot be bound are said after it. Headings (no path) are no
    // sources.
    void statusLineSumsTheSelectedPages() {
        qs::PageCountCache cache;
        const QStringList paths{"/a.pdf", "/b.pdf", "/c.pdf", "/d.pdf"};
        for (const QString &path : paths)
            cache.look(path, version(1));
        cache.store("/a.pdf", version(1), {State::Counted, 1200, {}});
        cache.store("/b.pdf", version(1), {State::Counted, 10, {}});
        QList<qs::BookEntry> entries{source("/a.pdf"), source("/b.pdf", "1-4"), source("")};
        const QLocale c = qs::groupingLocale(QLocale::c());
        QCOMPARE(qs::sourcesSummary(entries, cache, c), QString("2 sources, 1,204 pages"));
        QCOMPARE(qs::sourcesSummary(entries, cache, qs::groupingLocale(QLocale(QLocale::German))),
                 QString("2 sources, 1.204 pages"));
        entries.append(source("/c.pdf"));
        QCOMPARE(qs::sourcesSummary(entries, cache, c),
                 QString("3 sources, 1,204 pages, 1 still counting"));
        cache.store("/c.pdf", version(1), {State::Unreadable, 0, "bad"});
        cache.store("/d.pdf", version(1), {State::Counted, 2, {}});
        entries.append(source("/d.pdf", "3"));
        QCOMPARE(qs::sourcesSummary(entries, cache, c),
                 QString("4 sources, 1,204 pages, 1 unreadable, 1 with pages past the end"));
        QCOMPARE(qs::sourcesSummary({source("/b.pdf", "2")}, cache, c),
                 QString("1 source, 1 page"));
        QCOMPARE(qs::sourcesSummary({source("")}, cache, c), QString("No sources"));
    }
};

QTEST_GUILESS_MAIN(TestPageCounts)
#include "tst_pagecounts.moc"

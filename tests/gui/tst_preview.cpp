#include "Hanging.h"
#include "ListRows.h"
#include "MiniImages.h"
#include "MiniPdf.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/platform/Folders.h"
#include "gui/window/Main.h"
#include "gui/window/PreviewPane.h"
#include "gui/window/SourceListView.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QUrl>
#include <QtTest>

// What the window shows of each source before a Run: its page count, counted in the
// background, the status line's sum, and the preview of its first selected page.
class TestPreview : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;
    const QString systemPath = qEnvironmentVariable("PATH");
    static constexpr int kCountColumn = BookModel::PageCountColumn;
    static constexpr int kWait = 30000;

    SourceListView *list() const { return sourceListOf(window.get()); }
    PreviewPane *pane() const { return window->findChild<PreviewPane *>("PreviewPane"); }
    QString status() const { return window->findChild<QLabel *>("LabelStatus")->text(); }
    QAction *previewItem() const { return window->findChild<QAction *>("MenuItemPreview"); }

    void open() {
        window = std::make_unique<TFormMain>(prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void drop(const QStringList &paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        QWidget *target = list()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    QString pdf(const QString &name, int pages) const {
        const QString path = env.work() + "/" + name;
        QList<int> widths;
        for (int i = 0; i < pages; ++i)
            widths.append(200 + 10 * i);
        minipdf::write(path, widths);
        return path;
    }
    QString countCell(int row) const { return cellText(list(), row, kCountColumn); }
    QString countTip(int row) const {
        return list()->model()->index(row, kCountColumn).data(Qt::ToolTipRole).toString();
    }

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(env.work())); }
    // Counts go through our MuPDF adapter, found on the PATH as an installed one is.
    void init() {
        qputenv("PATH", QByteArray(QS_BIN_DIR) + ":" + systemPath.toLocal8Bit());
        prompts = ScriptedPrompts();
        open();
    }
    void cleanup() {
        window.reset();
        QFile::remove(env.configHome() + "/tst_preview/tst_preview.cfg");
    }

    // Dropped files are counted in the background; the status line sums the pages the
    // Run would bind, page ranges included, and follows a change of the ranges.
    void countsArriveAfterADrop() {
        drop({pdf("three.pdf", 3), pdf("two.pdf", 2)});
        QCOMPARE(rowCountOf(list()), 2);
        QTRY_COMPARE_WITH_TIMEOUT(countCell(0), QString("3"), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(countCell(1), QString("2"), kWait);
        QTRY_COMPARE(status(), QString("2 sources, 5 pages"));
        qobject_cast<BookModel *>(list()->model())->setPages(0, "2-3");
        QCOMPARE(countCell(0), QString("2 of 3"));
        QTRY_COMPARE(status(), QString("2 sources, 4 pages"));
        qobject_cast<BookModel *>(list()->model())->setPages(1, "5");
        QCOMPARE(countCell(1), QString("past the end of 2"));
        QVERIFY2(countTip(1).contains("two.pdf"), qPrintable(countTip(1)));
        QTRY_COMPARE(status(), QString("2 sources, 2 pages, 1 with pages past the end"));
    }

    // A file that is no PDF, or no longer there, says so before any Run, naming itself.
    void unreadableFilesSayWhy() {
        const QString bad = env.writeFile("work/bad.pdf", "this is no PDF\n");
        const QString gone = env.work() + "/gone.pdf";
        drop({pdf("one.pdf", 1), bad, gone});
        QTRY_COMPARE_WITH_TIMEOUT(countCell(1), QString("unreadable"), kWait);
        QVERIFY2(countTip(1).contains(bad), qPrintable(countTip(1)));
        QCOMPARE(countCell(2), QString("unreadable"));
        QVERIFY2(countTip(2).contains(gone), qPrintable(countTip(2)));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QString("3 sources, 1 page, 2 unreadable"), kWait);
    }

    // A file changed on disk is counted again when the window comes back to the front.
    void changedFileIsCountedAgain() {
        const QString path = pdf("grows.pdf", 1);
        drop({path});
        QTRY_COMPARE_WITH_TIMEOUT(countCell(0), QString("1"), kWait);
        pdf("grows.pdf", 4);
        QEvent activated(QEvent::ActivationChange);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::sendEvent(window.get(), &activated);
        QTRY_COMPARE_WITH_TIMEOUT(countCell(0), QString("4"), kWait);
    }

    // The preview shows the current source's first selected page; a damaged file shows a
    // message naming it instead.
    void previewShowsThePageOrWhy() {
        QVERIFY(!previewItem()->isChecked()); // the test's window is narrow
        previewItem()->trigger();
        QVERIFY(pane()->isVisible());
        const QString bad = env.writeFile("work/damaged.pdf", "%PDF-1.4\n1 0 obj <</Type\n");
        drop({pdf("first.pdf", 2), bad});
        setCurrentRow(list(), 1, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTRY_VERIFY_WITH_TIMEOUT(pane()->message().contains("damaged.pdf"), kWait);
        setCurrentRow(list(), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTRY_VERIFY_WITH_TIMEOUT(pane()->showsPicture(), kWait);
        QVERIFY(pane()->message().isEmpty());
        // Drawn into the window's private folder, never beside the sources.
        QVERIFY(QDir(env.work()).entryList({"*.png"}, QDir::Files).isEmpty());
        // Back to the damaged file: its message again, at once.
        setCurrentRow(list(), 1, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTRY_VERIFY(pane()->message().contains("damaged.pdf"));
        previewItem()->trigger();
        QVERIFY(!pane()->isVisible());
    }

    // Images are taken by the Add dialog and by drops: a TIFF counts its pages, another
    // image one, a damaged one says why; the preview shows an image's page.
    void imagesAreCountedAndShown() {
        const QString tiff =
            env.writeFile("work/scan.tiff", miniimages::tiff({{40, 50}, {40, 50}, {40, 50}}, 72));
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        const QString jpeg = env.work() + "/photo.jpg";
        QVERIFY(photo.save(jpeg, "JPEG"));
        QByteArray damaged = miniimages::png(20, 20, true);
        damaged[damaged.indexOf("IDAT") + 6] ^= 1;
        const QString bad = env.writeFile("work/bad.png", damaged);
        prompts.openAnswers = {{tiff, jpeg}};
        window->findChild<QPushButton *>("ButtonAdd")->click();
        QVERIFY2(prompts.of("openFiles").value(0).text.contains("*.tiff"),
                 qPrintable(prompts.of("openFiles").value(0).text));
        drop({bad});
        QCOMPARE(rowCountOf(list()), 3);
        QTRY_COMPARE_WITH_TIMEOUT(countCell(0), QString("3"), kWait);
        QCOMPARE(countCell(1), QString("1"));
        QCOMPARE(countCell(2), QString("unreadable"));
        QVERIFY2(countTip(2).contains(bad) && countTip(2).contains("checksum"),
                 qPrintable(countTip(2)));
        previewItem()->trigger();
        qobject_cast<BookModel *>(list()->model())->setPages(0, "3");
        setCurrentRow(list(), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTRY_VERIFY_WITH_TIMEOUT(pane()->showsPicture(), kWait);
        setCurrentRow(list(), 1, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTRY_VERIFY_WITH_TIMEOUT(pane()->showsPicture(), kWait);
        setCurrentRow(list(), 2, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTRY_VERIFY(pane()->message().contains("bad.png"));
    }

    // The preview comes back as it was left: shown, and as wide.
    void previewComesBackAsLeft() {
        window->resize(1000, 450);
        previewItem()->trigger();
        QVERIFY(pane()->isVisible());
        auto *splitter = window->findChild<QSplitter *>("SplitterPreview");
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        splitter->setSizes({total - 280, 280});
        QTRY_COMPARE(pane()->width(), 280);
        QVERIFY(window->close());
        window.reset();
        open();
        QVERIFY(previewItem()->isChecked());
        QVERIFY(pane()->isVisible());
        QTRY_COMPARE(pane()->width(), 280);
        // Hidden when it was left hidden, even in a wide window.
        previewItem()->trigger();
        QVERIFY(window->close());
        open();
        QVERIFY(!previewItem()->isChecked());
        QVERIFY(!pane()->isVisible());
    }

    // Closing the window while a count runs ends the tool and what it started.
    void closingMidCountEndsTheTools() {
        window.reset();
        // A mutool that never answers, found where no adapter is.
        const QString tools = env.work() + "/slow-tools";
        QVERIFY(QDir().mkpath(tools));
        const QString pids = tools + "/pids";
        QFile script(tools + "/mutool");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho $$ >> '" + pids.toUtf8() + "'\nsleep 600 &\necho $! >> '" +
                     pids.toUtf8() + "'\nwait\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", (tools + ":/usr/bin:/bin").toLocal8Bit());
        open();
        drop({pdf("slow.pdf", 1)});
        QCOMPARE(countCell(0), QString("counting..."));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QString("1 source, 0 pages, 1 still counting"), kWait);
        QList<qint64> started;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QFile file(pids);
                                     started.clear();
                                     if (file.open(QIODevice::ReadOnly))
                                         for (const QByteArray &line : file.readAll().split('\n'))
                                             if (!line.isEmpty())
                                                 started.append(line.toLongLong());
                                     return started.size() == 2;
                                 }()),
                                 kWait);
        prompts.messageAnswers = {qs::MessageAnswer::Discard}; // the untitled list
        QVERIFY(window->close());
        window.reset();
        QVERIFY(processesEndWithinASecond(started));
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"

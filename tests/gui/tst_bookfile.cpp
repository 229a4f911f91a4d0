#include "ListRows.h"
#include "MiniPdf.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "gui/window/Main.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

using Answer = qs::MessageAnswer;
using minipdf::OutlineEntry;

// The window and its book file: saving and opening, the title bar's mark, and the
// question that comes before unsaved changes would be lost.
class TestBookFile : public QObject {
    Q_OBJECT

    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    QTreeView *list() const { return sourceListOf(window.get()); }
    QAction *action(const char *name) const { return actionOf(window.get(), name); }
    QString caption() const { return qs::kAppName + " v" + qs::kAppVersion; }
    QString source(const QString &name) const { return env.writeFile("book/" + name, "%PDF"); }
    // The questions asked so far about unsaved changes.
    QStringList saveQuestions() const {
        QStringList texts;
        for (const auto &asked : prompts.of("message"))
            if (asked.buttons == qs::MessageButtons::SaveDiscardCancel)
                texts.append(asked.text);
        return texts;
    }
    QString savedBook(const QString &name = "thesis") {
        prompts.saveAnswers.append(env.work() + "/book/" + name);
        action("MenuItemSaveAs")->trigger();
        return env.work() + "/book/" + name + ".quire";
    }
    void drop(const QStringList &paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls.append(QUrl::fromLocalFile(p));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &enter);
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &dropEvent);
    }

    static void writeSettings(const QString &pdftk, const QString &mupdf = "/bin/false",
                              const QString &outline = "/bin/false",
                              const QString &options = QString()) {
        QDir().mkpath(qs::configDir(qs::programName()));
        QFile file(qs::settingsFile(qs::programName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString("[Options]\r\n%1[Paths]\r\npdftk=%2\r\nMuPDFTool=%3\r\n"
                           "BeCyPDFMetaEdit=%4\r\n")
                       .arg(options, pdftk, mupdf, outline)
                       .toUtf8());
    }

private slots:
    void init() {
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
        action("MenuItemFileNameAsBookMark")->setChecked(true);
    }
    void cleanup() {
        window.reset();
        QFile::remove(qs::settingsFile(qs::programName()));
    }

    void fileMenuHasTheStandardKeys() {
        QCOMPARE(action("MenuItemNew")->shortcut(), QKeySequence("Ctrl+N"));
        QCOMPARE(action("MenuItemOpen")->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(action("MenuItemSave")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(action("MenuItemSaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));
        QCOMPARE(action("MenuItemQuit")->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(window->menuBar()->actions().first()->text(), QString("&File"));
    }

    // With no book open the caption is the program's (an untitled list with rows is marked
    // as such); a saved book names itself and marks every change until it is saved again.
    void captionFollowsTheBook() {
        QCOMPARE(window->windowTitle(), caption());
        window->AddSourceFile(source("a.pdf"));
        QVERIFY(window->isWindowModified());
        const QString file = savedBook();
        QVERIFY(QFile::exists(file));
        QCOMPARE(window->windowTitle(), "thesis[*] - " + caption());
        QVERIFY(!window->isWindowModified());
        window->AddSourceFile(source("b.pdf"));
        QVERIFY(window->isWindowModified());
        action("MenuItemSave")->trigger();
        QVERIFY(!window->isWindowModified());
        // An option the book keeps marks it too, and setting it back clears the mark.
        action("MenuItemUseMuPDFTool")->trigger();
        QVERIFY(window->isWindowModified());
        action("MenuItemUsePdftk")->trigger();
        QVERIFY(!window->isWindowModified());
        QCOMPARE(saveQuestions(), QStringList());
    }

    void savedBookOpensAsItWas() {
        const QString a = source("a.pdf"), b = source("sub/b ü.pdf"),
                      c = env.writeFile("elsewhere/c.pdf", "%PDF");
        for (const QString &path : {a, b, c})
            window->AddSourceFile(path);
        setTitleText(list(), 1, "Zweites Kapitel");
        qobject_cast<BookModel *>(list()->model())->setTitle(2, qs::TitleKind::None, QString());
        action("MenuItemUseMuPDFTool")->trigger();
        const QString file = savedBook();
        const qs::Book saved = window->currentBook();

        QVERIFY(window->close());
        window.reset();
        window = std::make_unique<TFormMain>(prompts);
        QCOMPARE(rowCountOf(list()), 0);
        window->openBook(file);
        QCOMPARE(window->currentBook(), saved);
        QCOMPARE(columnTexts(list(), 1), QStringList({"a", "Zweites Kapitel", ""}));
        QVERIFY(action("MenuItemUseMuPDFTool")->isChecked());
        QCOMPARE(window->windowTitle(), "thesis[*] - " + caption());
        // Open Recent remembers it across starts.
        QVERIFY(window->close());
        window.reset();
        window = std::make_unique<TFormMain>(prompts);
        QMenu *recent = window->findChild<QMenu *>("MenuRecent");
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().first()->text(), QString("thesis"));
        recent->actions().first()->trigger();
        QCOMPARE(window->bookPath(), file);
        QCOMPARE(rowCountOf(list()), 3);
    }

    // New, Open, a dropped book and closing all ask before unsaved changes go.
    void unsavedChangesAreNeverDroppedWithoutAsking() {
        window->AddSourceFile(source("a.pdf"));
        const QString file = savedBook();
        window->AddSourceFile(source("b.pdf"));
        const QString question = "Save changes to \"thesis\"?";

        prompts.messageAnswers = {Answer::Cancel};
        action("MenuItemNew")->trigger();
        QCOMPARE(rowCountOf(list()), 2);
        prompts.messageAnswers = {Answer::Cancel};
        drop({file});
        QCOMPARE(rowCountOf(list()), 2);
        prompts.openAnswers = {{file}};
        prompts.messageAnswers = {Answer::Cancel};
        action("MenuItemOpen")->trigger();
        QCOMPARE(rowCountOf(list()), 2);
        prompts.messageAnswers = {Answer::Cancel};
        QVERIFY(!window->close());
        QVERIFY(window->isWindowModified());
        QCOMPARE(saveQuestions(), QStringList(4, question));

        // Discard lets the change go; the file keeps what was saved.
        prompts.messageAnswers = {Answer::Discard};
        prompts.openAnswers = {{file}};
        action("MenuItemOpen")->trigger();
        QCOMPARE(rowCountOf(list()), 1);
        QVERIFY(!window->isWindowModified());

        // Save stores the change before the window closes.
        window->AddSourceFile(source("c.pdf"));
        prompts.messageAnswers = {Answer::Save};
        QVERIFY(window->close());
        QCOMPARE(qs::readBookFile(file).entries.size(), 2);
    }

    // File > Quit is closing the window: the same question, and Cancel keeps it open.
    void quitAsksAsClosingDoes() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->AddSourceFile(source("a.pdf"));
        const QString file = savedBook();
        window->AddSourceFile(source("b.pdf"));
        prompts.messageAnswers = {Answer::Cancel};
        action("MenuItemQuit")->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindowModified());
        prompts.messageAnswers = {Answer::Save};
        action("MenuItemQuit")->trigger();
        QVERIFY(!window->isVisible());
        QCOMPARE(saveQuestions(), QStringList(2, "Save changes to \"thesis\"?"));
        QCOMPARE(qs::readBookFile(file).entries.size(), 2);
    }

    void newEmptiesTheListAndClosesTheBook() {
        window->AddSourceFile(source("a.pdf"));
        savedBook();
        action("MenuItemNew")->trigger();
        QCOMPARE(rowCountOf(list()), 0);
        QCOMPARE(window->bookPath(), QString());
        QCOMPARE(window->windowTitle(), caption());
        // An empty untitled list asks nothing.
        QVERIFY(window->close());
        QCOMPARE(saveQuestions(), QStringList());
    }

    // An untitled list with rows is work too: the caption marks it, and every way of
    // dropping it asks first (Save goes to Save As), whether by New, Open, Quit, closing
    // or the button row's Cancel.
    void untitledListIsNeverDroppedUnasked() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->AddSourceFile(source("a.pdf"));
        QVERIFY(window->isBookModified());
        QCOMPARE(window->windowTitle(), "Untitled[*] - " + caption());
        QVERIFY(window->isWindowModified());
        const QString other = savedBook("other");
        action("MenuItemNew")->trigger(); // saved as "other": nothing to ask
        window->AddSourceFile(source("b.pdf"));
        prompts.openAnswers = {{other}};
        prompts.messageAnswers = {Answer::Cancel, Answer::Cancel, Answer::Cancel, Answer::Cancel};
        action("MenuItemNew")->trigger();
        action("MenuItemOpen")->trigger();
        action("MenuItemQuit")->trigger();
        QVERIFY(!window->close());
        QCOMPARE(rowCountOf(list()), 1);
        QCOMPARE(saveQuestions(), QStringList(4, "Save changes to \"Untitled\"?"));
        // Cancel on the button row, the Space of a focus left there, asks the same; Save
        // asks for a name, and a cancelled Save As keeps the window.
        prompts.messageAnswers = {Answer::Save};
        window->findChild<QPushButton *>("ButtonCancel")->click();
        QVERIFY(window->isVisible());
        QCOMPARE(prompts.of("saveFile").size(), 2);
        prompts.messageAnswers = {Answer::Discard};
        window->findChild<QPushButton *>("ButtonCancel")->click();
        QVERIFY(!window->isVisible());
    }

    void missingSourcesAreShownAndStopTheRun() {
        // Tools that exist, so that Run is enabled; none of them may be started.
        writeSettings("/bin/false");
        window = std::make_unique<TFormMain>(prompts);
        const QString a = source("a.pdf"), b = source("b.pdf"), c = source("c.pdf");
        for (const QString &path : {a, b, c})
            window->AddSourceFile(path);
        const QString file = savedBook();
        QFile::remove(a);
        QFile::remove(c);
        window->openBook(file);
        const QModelIndex gone = list()->model()->index(0, 0);
        QVERIFY(gone.data(Qt::ToolTipRole).toString().contains("does not exist"));
        QVERIFY(gone.data(Qt::ForegroundRole).isValid());
        QVERIFY(!list()->model()->index(1, 0).data(Qt::ToolTipRole).isValid());

        auto *run = window->findChild<QPushButton *>("ButtonRun");
        QVERIFY(run->isEnabled());
        run->click();
        QCOMPARE(prompts.of("saveFile").size(), 1); // only the Save As above
        const QStringList shown = prompts.messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.last().startsWith("Failed|") && shown.last().contains(a) &&
                     shown.last().contains(c) && !shown.last().contains(b),
                 qPrintable(shown.last()));
        QVERIFY(!window->runInProgress());
    }

    // A book cut short, and one whose output holds a NUL (the system would cut the name
    // there and the Run replace notes.txt): refused on opening, nothing changes.
    void badBooksAreReportedAndChangeNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("cut short") << QByteArray("{\"format\": \"quiresmith-book\",") << "";
        QTest::newRow("NUL in the output")
            << QByteArray("{\"format\":\"quiresmith-book\",\"version\":1,"
                          "\"output\":\"notes.txt\\u0000.pdf\",\"sources\":[]}")
            << "notes.txt\\0.pdf";
    }
    void badBooksAreReportedAndChangeNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, complaint);
        window->AddSourceFile(source("a.pdf"));
        prompts.messageAnswers = {Answer::Discard}; // the untitled list may go
        const QString bad = env.writeFile("book/bad.quire", content);
        prompts.openAnswers = {{bad}};
        action("MenuItemOpen")->trigger();
        QCOMPARE(prompts.messages().size(), 2);
        QVERIFY2(prompts.messages().last().startsWith("Failed|") &&
                     prompts.messages().last().contains(bad) &&
                     prompts.messages().last().contains(complaint),
                 qPrintable(prompts.messages().last()));
        QCOMPARE(rowCountOf(list()), 1);
        QCOMPARE(window->bookPath(), QString());
        QCOMPARE(window->currentBook().options.output, QString());
    }

    // A book and PDFs dropped together: the book opens and the PDFs join it.
    void droppedBookOpens() {
        window->AddSourceFile(source("a.pdf"));
        const QString file = savedBook();
        action("MenuItemNew")->trigger();
        drop({file, source("z.pdf")});
        QCOMPARE(window->bookPath(), file);
        QCOMPARE(columnTexts(list(), 0), QStringList({"a.pdf", "z.pdf"}));
        QVERIFY(window->isWindowModified());
    }

    // The output of a Run belongs to the book: the next Run's dialog starts there, and
    // quiresmith-bind --project binds the book as the window did, also once it is moved.
    void windowAndCommandLineBindTheSameBook() {
        writeSettings("/usr/bin/pdftk", QS_BIN_DIR "/quiresmith-mupdf",
                      QS_BIN_DIR "/quiresmith-outline", "Assembler=2\r\nPageModeAsBookmark=0\r\n");
        window = std::make_unique<TFormMain>(prompts);
        const QString first = env.work() + "/book/ch/one.pdf",
                      second = env.work() + "/book/two.pdf";
        QDir().mkpath(env.work() + "/book/ch");
        minipdf::write(first, {101, 102}, {{"One", 1, {{"One.a", 2, {}}}}});
        minipdf::write(second, {201}, {{"Two", 1, {}}});
        window->AddSourceFile(first);
        window->AddSourceFile(second);
        setTitleText(list(), 1, "Zwei");
        prompts.saveAnswers = {env.work() + "/book/window.pdf"};
        prompts.messageAnswers = {Answer::No};
        selectRow(list(), 0);
        window->findChild<QPushButton *>("ButtonRun")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->runInProgress(), 60000);
        const QList<OutlineEntry> outline = minipdf::outline(env.work() + "/book/window.pdf");
        QCOMPARE(outline.size(), 5);
        const QString file = savedBook("thesis");
        QCOMPARE(qs::readBookFile(file).options.output, env.work() + "/book/window.pdf");

        for (const QString &folder : {env.work() + "/book", env.work() + "/moved/book"}) {
            if (!QDir(folder).exists()) {
                QDir().mkpath(env.work() + "/moved");
                QVERIFY(QDir().rename(env.work() + "/book", folder));
            }
            QProcess bind;
            bind.start(QS_BIN_DIR "/quiresmith-bind",
                       {"-q", "--project", folder + "/thesis.quire", "-o",
                        folder + "/cli-" + QFileInfo(folder).path().section('/', -1) + ".pdf"});
            QVERIFY(bind.waitForFinished(60000));
            QCOMPARE(bind.readAllStandardError(), QByteArray());
            QCOMPARE(bind.exitCode(), 0);
            const QString output =
                folder + "/cli-" + QFileInfo(folder).path().section('/', -1) + ".pdf";
            QCOMPARE(minipdf::outline(output), outline);
            QCOMPARE(minipdf::pageWidths(output), (QList<int>{101, 102, 201}));
        }
    }
};

QTEST_MAIN(TestBookFile)
#include "tst_bookfile.moc"

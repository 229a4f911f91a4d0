#include "ListRows.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "gui/window/Main.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QTreeView>
#include <QtTest>

using Answer = qs::MessageAnswer;

// Unsaved work outlives a program that ends without the window's questions (killed,
// crashed, a logout): a copy kept beside the settings is offered back at the next start.
class TestRecovery : public QObject {
    Q_OBJECT

    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    QString copy() const { return qs::configDir(qs::programName()) + "recovery.quire"; }
    QString source(const QString &name) const { return env.writeFile("book/" + name, "%PDF"); }
    QStringList listed() const {
        return columnTexts(sourceListOf(window.get()), BookModel::PathColumn);
    }
    QString savedBook(const QStringList &sources) {
        window->addSourceFiles(sources);
        prompts.saveAnswers.append(env.work() + "/book/thesis");
        actionOf(window.get(), "MenuItemSaveAs")->trigger();
        return env.work() + "/book/thesis.quire";
    }
    // The program ends as a stop signal ends it, and starts again.
    void endAndStartAgain(QList<Answer> answers) {
        window->keepWorkForNextStart();
        window.reset();
        prompts = ScriptedPrompts();
        prompts.messageAnswers = answers;
        window = std::make_unique<TFormMain>(prompts);
        window->offerRecovery();
    }

private slots:
    void init() {
        QFile::remove(copy());
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
    }
    void cleanup() { window.reset(); }

    void changesToABookComeBack() {
        const QString book = savedBook({source("a.pdf")});
        QVERIFY(!QFile::exists(copy()));
        window->AddSourceFile(source("b.pdf"));
        // Written a moment after the change, without any stop: a crash keeps it too.
        QTRY_VERIFY(QFile::exists(copy()));
        endAndStartAgain({Answer::Yes});
        QCOMPARE(prompts.messages(),
                 QStringList(qs::kAppName + "|" + qs::kAppName +
                             " ended without saving the changes to \"thesis\".\r\nRestore them?"));
        QCOMPARE(listed(), QStringList({source("a.pdf"), source("b.pdf")}));
        QCOMPARE(window->bookPath(), book);
        QVERIFY(window->isBookModified());
        QCOMPARE(qs::readBookFile(book).entries.size(), 1); // the book itself is untouched
    }

    void anUntitledListComesBack() {
        window->addSourceFiles({source("a.pdf"), source("b.pdf")});
        endAndStartAgain({Answer::Yes});
        QCOMPARE(prompts.messages().value(0),
                 qs::kAppName + "|" + qs::kAppName +
                     " ended before the list of 2 sources was saved.\r\nRestore the list?");
        QCOMPARE(listed(), QStringList({source("a.pdf"), source("b.pdf")}));
        QCOMPARE(window->bookPath(), QString());
    }

    void declinedWorkIsGoneForGood() {
        window->AddSourceFile(source("a.pdf"));
        endAndStartAgain({Answer::No});
        QVERIFY(listed().isEmpty());
        QVERIFY(!QFile::exists(copy()));
        endAndStartAgain({});
        QCOMPARE(prompts.messages(), QStringList());
    }

    // Nothing is kept where nothing would be lost, and a close that asked leaves nothing.
    void noCopyWithoutUnsavedWork() {
        const QString book = savedBook({source("a.pdf")});
        endAndStartAgain({});
        QCOMPARE(prompts.messages(), QStringList());

        window->openBook(book);
        window->AddSourceFile(source("b.pdf"));
        QTRY_VERIFY(QFile::exists(copy()));
        actionOf(window.get(), "MenuItemSave")->trigger();
        QVERIFY(!QFile::exists(copy()));

        window->AddSourceFile(source("c.pdf"));
        window->keepWorkForNextStart();
        prompts.messageAnswers = {Answer::Discard};
        QVERIFY(window->close());
        QVERIFY(!QFile::exists(copy()));
    }

    // A copy cut short by the crash itself is no book: no question, no harm, and it goes.
    void aDamagedCopyIsDropped() {
        window.reset();
        QFile cut(copy());
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write("{\"format\":");
        cut.close();
        window = std::make_unique<TFormMain>(prompts);
        window->offerRecovery();
        QCOMPARE(prompts.messages(), QStringList());
        QVERIFY(!QFile::exists(copy()));
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"

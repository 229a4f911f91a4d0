#include "ListRows.h"
#include "MiniPdf.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "WindowParts.h"
#include "core/platform/Identity.h"
#include "gui/window/BookModel.h"
#include "gui/window/Main.h"
#include "gui/window/SourceListView.h"

#include <QDirIterator>
#include <QPushButton>
#include <QtTest>

// The window with the real tools (found on the PATH, as installed ones are) on sources
// that need more than their pages copied: one that only opens with a password, which the
// window asks for and keeps nowhere, and a signed one, marked in the list before any Run.
class TestSourceSafety : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;
    const QString systemPath = qEnvironmentVariable("PATH");
    static constexpr int kWait = 60000;
    static inline const QString kPassword = QStringLiteral("s3cret-Pw");

    QString pdf(const QString &name, int pages) const {
        const QString path = env.work() + "/" + name;
        minipdf::write(path, QList<int>(pages, 300));
        return path;
    }
    // qpdf's AES-256 with the user password kPassword.
    QString locked(const QString &name, int pages) const {
        const QString plain = pdf("plain-" + name, pages);
        const QString path = env.work() + "/" + name;
        QProcess qpdf;
        qpdf.start("qpdf", {"--encrypt", kPassword, "owner", "256", "--", plain, path});
        qpdf.waitForFinished(-1);
        return qpdf.exitCode() == 0 ? path : QString();
    }
    // A signature field holding a value, as a signing tool leaves it.
    QString signedPdf(const QString &name) const {
        const QString raw = env.writeFile(
            "raw-" + name,
            "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] "
            "/SigFlags 3 >> >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >> "
            "endobj\n4 0 obj << /Type /Annot /Subtype /Widget /FT /Sig /T (S1) /Rect [0 0 0 0] "
            "/P 3 0 R /V 5 0 R >> endobj\n5 0 obj << /Type /Sig /Filter /Adobe.PPKLite "
            "/ByteRange [0 1 2 3] /Contents <00> >> endobj\ntrailer << /Size 6 /Root 1 0 R "
            ">>\n%%EOF\n");
        const QString path = env.work() + "/" + name;
        QProcess qpdf; // repairs the cross-reference table, with a warning (status 3)
        qpdf.start("qpdf", {raw, path});
        qpdf.waitForFinished(-1);
        return QFileInfo::exists(path) ? path : QString();
    }
    void pressRun() {
        auto *run = window->findChild<QPushButton *>("ButtonRun");
        QVERIFY(run->isEnabled());
        run->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->runInProgress(), kWait);
    }
    // Every file under the test's folders that holds text.
    QStringList filesHolding(const QString &text) const {
        QStringList found;
        QDirIterator it(env.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                found.append(file.fileName());
        }
        return found;
    }

private slots:
    void initTestCase() {
        QVERIFY(QDir().mkpath(env.work()));
        qputenv("PATH", QByteArray(QS_BIN_DIR) + ":" + systemPath.toLocal8Bit());
    }
    void init() {
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
    }
    void cleanup() { window.reset(); }

    // The Run stops before the assembler, says which source needs a password and asks for
    // it; given, the Run binds; wrong, it says so and asks again; cancelled, nothing more
    // is said. The password is in no file afterwards, nor is the decrypted copy.
    void passwordAsked_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("bound");
        const QString done = "Completed|Succeed!\r\nView the result?";
        QTest::newRow("right") << QStringList{kPassword} << QStringList{done} << true;
        QTest::newRow("wrong, then right")
            << QStringList{"guess", kPassword} << QStringList{done} << true;
        QTest::newRow("wrong, then cancelled") << QStringList{"guess"} << QStringList{} << false;
        QTest::newRow("cancelled") << QStringList{} << QStringList{} << false;
    }
    void passwordAsked() {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, told);
        QFETCH(bool, bound);
        const QString first = pdf("first.pdf", 2);
        const QString secret = locked("locked.pdf", 3);
        QVERIFY(!secret.isEmpty());
        const QString output = env.work() + "/out/" + QTest::currentDataTag() + ".pdf";
        QVERIFY(QDir().mkpath(env.work() + "/out"));
        prompts.saveAnswers = {output};
        prompts.passwordAnswers = answers;
        window->AddSourceFile(first);
        window->AddSourceFile(secret);
        pressRun();
        const QList<ScriptedPrompts::Asked> asked = prompts.of("password");
        QCOMPARE(asked.size(), answers.size() + (bound ? 0 : 1)); // a cancel is asked too
        QCOMPARE(asked.first().caption, QString("Password needed"));
        if (answers.value(0) == "guess") {
            QCOMPARE(asked.at(1).caption, QString("Wrong password"));
            QVERIFY(asked.at(1).text.startsWith("The password given does not open \"" + secret));
        }
        // The same output is bound without asking for it again.
        QCOMPARE(prompts.of("saveFile").size(), 1);
        QVERIFY2(
            asked.first().text.contains("\"" + secret + "\" can only be opened with a password"),
            qPrintable(asked.first().text));
        QCOMPARE(prompts.messages(), QStringList(told).replaceInStrings("{locked}", secret));
        QCOMPARE(minipdf::qpdfPageCount(output), bound ? 5 : -1);
        QCOMPARE(filesHolding(kPassword), QStringList());
        QDirIterator copies(env.tmpDir(), {"locked.pdf"}, QDir::Files,
                            QDirIterator::Subdirectories);
        QVERIFY(!copies.hasNext());
    }

    // A source that needs a password is marked as soon as it is counted, before any Run.
    void lockedSourceMarked() {
        const QString secret = locked("locked.pdf", 3);
        QVERIFY(!secret.isEmpty());
        window->AddSourceFile(pdf("plain.pdf", 1));
        window->AddSourceFile(secret);
        const QAbstractItemModel *model = sourceListOf(window.get())->model();
        const auto cell = [&](int row, int column, int role) {
            return model->index(row, column).data(role).toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(cell(1, BookModel::PageCountColumn, Qt::DisplayRole),
                                  QString("locked, 3"), kWait);
        QVERIFY(cell(1, BookModel::FileNameColumn, Qt::ToolTipRole).contains("password"));
        QCOMPARE(cell(0, BookModel::PageCountColumn, Qt::DisplayRole), QString("1"));
    }

    // The counter's look marks the signed row at once; the Run binds it and warns.
    void signedSourceMarked() {
        const QString plain = pdf("plain.pdf", 1);
        const QString signedOne = signedPdf("signed.pdf");
        QVERIFY(!signedOne.isEmpty());
        window->AddSourceFile(plain);
        window->AddSourceFile(signedOne);
        SourceListView *list = sourceListOf(window.get());
        const auto tip = [&](int row, int column) {
            return list->model()->index(row, column).data(Qt::ToolTipRole).toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(tip(1, BookModel::FileNameColumn).contains("signed"), kWait);
        QVERIFY(tip(1, BookModel::PageCountColumn).contains("cannot stay valid"));
        QCOMPARE(tip(0, BookModel::FileNameColumn), QString());

        const QString output = env.work() + "/signed-out.pdf";
        prompts.saveAnswers = {output};
        pressRun();
        QCOMPARE(minipdf::qpdfPageCount(output), 2);
        const QStringList messages = prompts.messages();
        QCOMPARE(messages.size(), 2); // the warning, then the offer to open the result
        QVERIFY2(messages.first().startsWith("Warning|\"" + signedOne + "\" is signed."),
                 qPrintable(messages.first()));
    }
};

QTEST_MAIN(TestSourceSafety)
#include "tst_sourcesafety.moc"

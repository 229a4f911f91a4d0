#include "core/book/BookJson.h"
#include "core/book/BookTarget.h"
#include "core/platform/Error.h"
#include "support/FixtureTools.h"
#include "support/FolderSnapshot.h"
#include "support/RunBind.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using Kind = FixtureTool::Kind;

// Where quiresmith-bind writes: a book's output and --save-project never reach a file
// they were not meant for, and a refusal leaves every file as it was.
class TestBindTargets : public QObject {
    Q_OBJECT

    using Result = BindRun;
    static Result bind(const QStringList &args) { return runBind(args, 60000); }

    static QString bookWithOutput(const TestEnv &env, const QByteArray &output) {
        return env.writeFile(
            "book.quire", "{\"format\":\"quiresmith-book\",\"version\":1,\"output\":\"" + output +
                              "\",\"sources\":[{\"path\":\"a.pdf\"},{\"path\":\"b.pdf\"}]}");
    }

private slots:
    // The system cuts a name at a NUL: "notes.txt\0.pdf" would replace notes.txt, and
    // "book.quire\0.pdf" the book itself. Refused before any tool runs, with the name
    // shown escaped, on either assembler.
    void nulInOutputIsRefused_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("shown");
        for (const char *assembler : {"pdftk", "mupdf"}) {
            QTest::addRow("other file, %s", assembler)
                << assembler << QByteArray("notes.txt\\u0000.pdf") << "notes.txt\\0.pdf";
            QTest::addRow("the book itself, %s", assembler)
                << assembler << QByteArray("book.quire\\u0000.pdf") << "book.quire\\0.pdf";
        }
    }
    void nulInOutputIsRefused() {
        QFETCH(QString, assembler);
        QFETCH(QByteArray, output);
        QFETCH(QString, shown);
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), mutool(env, Kind::MuPDFTool),
            meta(env, Kind::BeCyPDFMetaEdit);
        env.writeFile("a.pdf", "%PDF");
        env.writeFile("b.pdf", "%PDF");
        env.writeFile("notes.txt", "my notes\n");
        const QString book = bookWithOutput(env, output);
        const auto before = folderSnapshot(env.work());

        const Result r = bind({"--project", book, "--assembler", assembler, "--pdftk", pdftk.path(),
                               "--mupdf", mutool.path(), "--outline", meta.path(), "--force"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("output holds a NUL character") && r.err.contains(shown),
                 qPrintable(r.err));
        QCOMPARE(folderSnapshot(env.work()), before);
        QVERIFY(pdftk.calls().isEmpty() && mutool.calls().isEmpty() && meta.calls().isEmpty());
    }

    // A NUL anywhere a book names a file is refused on reading and on writing; the
    // message never stops at the NUL.
    void nulInBookPathsIsRefused() {
        const QByteArray source = "{\"format\":\"quiresmith-book\",\"version\":1,\"sources\":"
                                  "[{\"path\":\"a\\u0000b.pdf\"},{\"path\":\"c.pdf\"}]}";
        try {
            qs::bookFromJson(source, "/books");
            QFAIL("a source holding a NUL was read");
        } catch (const qs::Error &e) {
            QVERIFY2(e.message().contains("sources[1].path") && e.message().contains("a\\0b.pdf"),
                     qPrintable(e.message()));
        }
        qs::Book book;
        book.entries = {qs::sourceEntry("/books/a.pdf"), qs::sourceEntry("/books/c.pdf")};
        book.options.output = QString("/books/notes.txt") + QChar(0) + ".pdf";
        TestEnv env;
        const QString path = env.work() + "/x.quire";
        QVERIFY_THROWS_EXCEPTION(qs::Error, qs::writeBookFile(book, path));
        QVERIFY(!QFile::exists(path));
    }

    // --save-project creates a new file or replaces a book; anything else is refused
    // with exit 1 naming it, and stays as it was.
    void saveProjectReplacesOnlyBooks_data() {
        QTest::addColumn<QString>("target"); // in the work folder
        QTest::addColumn<QString>("complaint");
        QTest::newRow("a source") << "a.pdf"
                                  << "is not a Quiresmith book";
        QTest::newRow("a text file") << "notes.txt"
                                     << "is not a Quiresmith book";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
        QTest::newRow("a folder") << "folder"
                                  << "is a folder";
        QTest::newRow("a read-only book") << "readonly.quire"
                                          << "read-only";
        QTest::newRow("a dangling link") << "dangling.quire"
                                         << "does not exist";
        QTest::newRow("a device") << "/dev/null"
                                  << "not a regular file";
    }
    void saveProjectReplacesOnlyBooks() {
        QFETCH(QString, target);
        QFETCH(QString, complaint);
        TestEnv env;
        const QString a = env.writeFile("a.pdf", "%PDF-1.4 source"),
                      b = env.writeFile("b.pdf", "%PDF-1.4 other");
        env.writeFile("notes.txt", "my notes\n");
        QDir().mkpath(env.work() + "/folder");
        QCOMPARE(::mkfifo(QFile::encodeName(env.work() + "/fifo").constData(), 0600), 0);
        const QString readOnly = env.work() + "/readonly.quire";
        qs::writeBookFile(qs::Book{{qs::sourceEntry(a)}, {}}, readOnly);
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::link(env.work() + "/missing.quire", env.work() + "/dangling.quire");
        const auto before = folderSnapshot(env.work());

        const QString path = target.startsWith('/') ? target : env.work() + "/" + target;
        const Result r = bind({"--save-project", path, "-o", env.work() + "/out.pdf", a, b});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(path) && r.err.contains(complaint), qPrintable(r.err));
        QCOMPARE(folderSnapshot(env.work()), before);
        QVERIFY(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
    }

    // A new book is written; an existing book is replaced and keeps its permissions,
    // with no --force, as the window's Save does.
    void saveProjectWritesNewAndReplacesBooks() {
        TestEnv env;
        const QString a = env.writeFile("a.pdf", "%PDF"), b = env.writeFile("b.pdf", "%PDF");
        const QString book = env.work() + "/my.quire";
        QCOMPARE(bind({"--save-project", book, "-o", env.work() + "/out.pdf", a, b}).status, 0);
        QCOMPARE(qs::readBookFile(book).entries.size(), 2);

        QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const Result again = bind({"--save-project", book, "-o", env.work() + "/out.pdf", b, a, a});
        QCOMPARE(again.status, 0);
        QCOMPARE(qs::readBookFile(book).entries.size(), 3);
        struct stat kept {};
        QCOMPARE(::stat(QFile::encodeName(book).constData(), &kept), 0);
        QCOMPARE(kept.st_mode & 0777, mode_t(0640));
    }

    // Through a link to a book, the book it leads to is replaced and the link stays.
    void saveProjectThroughLinkKeepsLink() {
        TestEnv env;
        const QString a = env.writeFile("a.pdf", "%PDF"), b = env.writeFile("b.pdf", "%PDF");
        const QString real = env.work() + "/real.quire", link = env.work() + "/link.quire";
        qs::writeBookFile(qs::Book{{qs::sourceEntry(a)}, {}}, real);
        QVERIFY(QFile::link(real, link));
        QCOMPARE(bind({"--save-project", link, "-o", env.work() + "/out.pdf", a, b}).status, 0);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(qs::readBookFile(real).entries.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestBindTargets)
#include "tst_bindtargets.moc"

/*
 * Builds small PDFs with qpdf, hands them to the quiresmith-bind executable as a child process,
 * and checks its exit code, its standard error and the PDF it wrote. A test writes its inputs
 * through source(), runs the program through bind(), and reads the result back through
 * attachmentsOf() and shapeOf(), which boil a PDF down to strings that compare easily. Nearly
 * every test repeats its rows for both assemblers. The tests share one TestEnv and one output path
 * per assembler, so a test that cares whether the output exists must delete the old one before it
 * binds.
 */
#include "PdfFixture.h"

#include "support/TestEnv.h"

#include <QtTest>

#include <csignal>

#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

// Whole runs of quiresmith-bind with each assembler (the real pdftk, and quiresmith-mupdf
// onto mutool) and the built quiresmith-outline, on sources that carry what a plain page
// copy loses or cannot read: embedded files, signatures, encryption with and without a
// password the user must give.
namespace {

// QS_BIN_DIR is a string literal joined to the file name at compile time, so the tests run the
// program from that folder and not one found on the PATH.
const QString kBind = QStringLiteral(QS_BIN_DIR "/quiresmith-bind");

// Lets callers write a dictionary as a braced list. Keys carry their leading slash, as qpdf
// expects of PDF names.
QPDFObjectHandle dict(const std::map<std::string, QPDFObjectHandle> &keys) {
    return QPDFObjectHandle::newDictionary(keys);
}

// Adds the file to the document's own name tree. Calling this twice with one name replaces the
// first file, which is why attachmentsUnderOneName() has to build its tree by hand.
void attach(PdfFixture &f, const std::string &name, const std::string &data) {
    QPDFEmbeddedFileDocumentHelper(f.pdf()).replaceEmbeddedFile(
        name, QPDFFileSpecObjectHelper::createFileSpec(
                  f.pdf(), name, QPDFEFStreamObjectHelper::createEFStream(f.pdf(), data)));
}

// A file-attachment note on the page: it belongs to the page, not to the document.
void attachOnPage(PdfFixture &f, int page, const std::string &name) {
    // The file spec is not entered in the document's name tree; only the note's /FS leads to it.
    // That is why attachmentsOf() does not list note.txt.
    QPDFObjectHandle spec =
        QPDFFileSpecObjectHelper::createFileSpec(
            f.pdf(), name, QPDFEFStreamObjectHelper::createEFStream(f.pdf(), "on the page"))
            .getObjectHandle();
    QPDFObjectHandle annot = f.pdf().makeIndirectObject(
        dict({{"/Type", pdfName("/Annot")},
              {"/Subtype", pdfName("/FileAttachment")},
              {"/Rect", pdfArray({pdfNumber(10), pdfNumber(10), pdfNumber(30), pdfNumber(30)})},
              {"/FS", spec}}));
    // Replaces the page's whole /Annots array, so a second note on the same page would push out
    // the first. The page index counts from 0: attachOnPage(f, 1, ...) puts the note on page 2.
    f.page(page).replaceKey("/Annots", pdfArray({annot}));
}

// A signature field whose value is filled in, as a signing tool leaves it.
void sign(PdfFixture &f) {
    // The sixteen zero bytes in /Contents hold no real signature and the byte range is not
    // measured from the file. The warning under test therefore rests on the signature dictionary
    // being there, not on a signature that verifies.
    QPDFObjectHandle value = f.pdf().makeIndirectObject(
        dict({{"/Type", pdfName("/Sig")},
              {"/Filter", pdfName("/Adobe.PPKLite")},
              {"/SubFilter", pdfName("/adbe.pkcs7.detached")},
              {"/ByteRange", pdfArray({pdfNumber(0), pdfNumber(10), pdfNumber(20), pdfNumber(30)})},
              {"/Contents", pdfString(std::string(16, '\0'))}}));
    // Field and widget are one merged dictionary: the same object goes into the page's /Annots and
    // the form's /Fields. Removing /AcroForm later thus leaves the signature reachable through the
    // page.
    QPDFObjectHandle field = f.pdf().makeIndirectObject(
        dict({{"/Type", pdfName("/Annot")},
              {"/Subtype", pdfName("/Widget")},
              {"/FT", pdfName("/Sig")},
              {"/T", pdfString("Signature1")},
              {"/Rect", pdfArray({pdfNumber(0), pdfNumber(0), pdfNumber(0), pdfNumber(0)})},
              {"/P", f.page(0)},
              {"/V", value}}));
    f.page(0).replaceKey("/Annots", pdfArray({field}));
    f.pdf().getRoot().replaceKey(
        "/AcroForm", dict({{"/Fields", pdfArray({field})}, {"/SigFlags", pdfNumber(3)}}));
}

// What one run leaves for a test to judge, apart from the output file. The error text is there
// mainly so that a failed check can print it.
struct Bound {
    int exitCode = -1;
    QString err;
};

// The output's embedded files as "name: contents", in name order.
QStringList attachmentsOf(const QString &path) {
    QPDF pdf;
    // No password is passed, so a file that needs one makes processFile throw instead of returning
    // a list.
    pdf.processFile(path.toLocal8Bit().constData());
    QStringList found;
    // The map is sorted by the names' bytes, so capitals come before small letters: "Chapter 3 -
    // b.txt" precedes "a.txt". It is returned by value, so it outlives the temporary helper for
    // the length of the loop.
    for (const auto &[name, spec] : QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFiles()) {
        std::shared_ptr<Buffer> data = spec->getEmbeddedFileStream().getStreamData();
        // Latin-1 turns each byte into one character, and the size is passed because the buffer
        // need not end in a zero.
        found << QString::fromStdString(name) + ": " +
                     QString::fromLatin1(reinterpret_cast<const char *>(data->getBuffer()),
                                         qsizetype(data->getSize()));
    }
    return found;
}

// "pages N, encrypted|plain, bookmarks: A|B", what a reader sees first.
QString shapeOf(const QString &path) {
    // Opened without a password, so "encrypted" can only be reported for a file that opens with an
    // empty one. A file that needs a password throws here.
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    QStringList titles;
    // Only the top level is walked; bookmarks nested below it do not show in the string.
    for (QPDFOutlineObjectHelper &item : QPDFOutlineDocumentHelper(pdf).getTopLevelOutlines())
        titles << QString::fromStdString(item.getTitle());
    // The titles go in last, so a "%1" inside a title is not taken for a place to fill. Five pages
    // with two bookmarks give "pages 5, plain, bookmarks: first|locked".
    return QString("pages %1, %2, bookmarks: %3")
        .arg(QPDFPageDocumentHelper(pdf).getAllPages().size())
        .arg(pdf.isEncrypted() ? "encrypted" : "plain")
        .arg(titles.join('|'));
}

} // namespace

// Qt Test runs the private slots as tests, so the helpers stay above that section. The TestEnv is
// a member and lasts as long as the test object, which keeps paths from one helper valid in the
// next.
class TestKeptSources : public QObject {
    Q_OBJECT
    TestEnv env;

    // The build step runs before saving, so all it adds is covered by the encryption. The path
    // comes from the name alone, so two sources in one test need different names. Without a
    // --title, the base name also becomes the bookmark: locked.pdf gives "locked".
    QString source(const QString &name, int pages,
                   const std::function<void(PdfFixture &)> &build = {},
                   PdfFixture::Encryption encryption = PdfFixture::Encryption::None) {
        PdfFixture f(pages);
        // Calling an empty std::function throws, so a source with plain pages skips this step.
        if (build)
            build(f);
        const QString path = env.work() + "/" + name;
        f.save(path.toStdString(), encryption);
        return path;
    }

    // Runs the program to its end and returns its exit code and error text. The rest list goes
    // last, which keeps each source behind the options meant for it.
    Bound bind(const QString &assembler, const QStringList &rest, const QString &out,
               const QStringList &tools = {}) {
        QProcess bind;
        QStringList args{"-o", out, "--force", "--assembler", assembler};
        // A tools list given by the caller replaces the defaults as a whole; nothing is merged, so
        // it must name every tool the run needs.
        args << (tools.isEmpty() ? QStringList{"--pdftk", "/usr/bin/pdftk", "--mupdf",
                                               QS_BIN_DIR "/quiresmith-mupdf", "--outline",
                                               QS_BIN_DIR "/quiresmith-outline"}
                                 : tools);
        bind.start(kBind, args + rest);
        // There is no time limit, so a program that hangs would hang the test too. Waiting also
        // drains the child's pipes, so long error output cannot block it.
        bind.waitForFinished(-1);
        // A crash gives -1, so a test that expects exit code 1 can tell an orderly refusal from a
        // crash.
        return {bind.exitStatus() == QProcess::NormalExit ? bind.exitCode() : -1,
                QString::fromUtf8(bind.readAllStandardError())};
    }

    // The path depends on the assembler only, so each row finds the output of earlier ones. bind()
    // passes --force for that reason.
    QString outFor(const QString &assembler) { return env.work() + "/out-" + assembler + ".pdf"; }

private slots:
    // When initTestCase() fails, Qt Test skips the test functions, so a program that was not built
    // shows up once, here.
    void initTestCase() { QVERIFY(QFileInfo(kBind).isExecutable()); }

    // The _data ending keeps Qt Test from running this as a test. It is called from another _data
    // slot to give that test one row per assembler.
    void assemblers_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }

    // Three sources, two of them with a b.txt: every file arrives, the later b.txt under
    // a name that says where it came from; with page ranges too, and a note with a file
    // on a page stays on that page.
    void attachmentsKept_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("pageCount");
        for (const QString assembler : {"pdftk", "mupdf"}) {
            QTest::newRow(qPrintable(assembler + " all pages"))
                << assembler << QStringList{"", "", ""} << 6;
            // A gives its page 2, B its only page and C three pages, so 1 + 1 + 3 = 5, against 2 +
            // 1 + 3 = 6 with all pages. "3-1" runs backwards and still counts three.
            QTest::newRow(qPrintable(assembler + " ranges"))
                << assembler << QStringList{"2", "1", "3-1"} << 5;
        }
    }
    void attachmentsKept() {
        QFETCH(QString, assembler);
        QFETCH(QStringList, pages);
        QFETCH(int, pageCount);
        // A carries both kinds of file: a.txt belongs to the document, note.txt to its second
        // page. They are checked apart, a.txt through the attachment list and the note through the
        // page.
        const QString a = source("a.pdf", 2, [](PdfFixture &f) {
            attach(f, "a.txt", "from A");
            attachOnPage(f, 1, "note.txt");
        });
        const QString b = source("b.pdf", 1, [](PdfFixture &f) { attach(f, "b.txt", "from B"); });
        const QString c = source("c.pdf", 3, [](PdfFixture &f) { attach(f, "b.txt", "from C"); });
        QStringList rest;
        const QStringList files{a, b, c};
        // The options stand before the path they apply to, so the loop adds title, pages and file
        // in that order. An empty range means no --pages at all.
        for (int i = 0; i < 3; ++i) {
            rest << "--title" << QString("Chapter %1").arg(i + 1);
            if (!pages.at(i).isEmpty())
                rest << "--pages" << pages.at(i);
            rest << files.at(i);
        }
        const Bound bound = bind(assembler, rest, outFor(assembler));
        QVERIFY2(bound.exitCode == 0, qPrintable(bound.err));
        // B's b.txt keeps its name because it came first; C's takes the title of its source in
        // front. The list has three entries, so note.txt must not have moved up into the
        // document's files.
        QCOMPARE(attachmentsOf(outFor(assembler)),
                 (QStringList{"Chapter 3 - b.txt: from C", "a.txt: from A", "b.txt: from B"}));
        QCOMPARE(
            shapeOf(outFor(assembler)),
            QString("pages %1, plain, bookmarks: Chapter 1|Chapter 2|Chapter 3").arg(pageCount));
        // The note is on A's page 2: the output's page 2 when all pages are bound, page 1
        // with the ranges.
        QPDF out;
        out.processFile(outFor(assembler).toLocal8Bit().constData());
        const int notePage = pages.at(0).isEmpty() ? 1 : 0;
        // getAllPages() counts from 0. With ranges, A gives only its page 2, which becomes the
        // first page of the output at index 0.
        QPDFObjectHandle page = out.getAllPages().at(std::size_t(notePage));
        QPDFObjectHandle annots = page.getKey("/Annots");
        // QVERIFY leaves the test on failure, so the array is not read when the page lost its
        // annotations.
        QVERIFY(annots.isArray());
        QCOMPARE(annots.getArrayItem(0).getKey("/Subtype").getName(),
                 std::string("/FileAttachment"));
    }

    // A name tree that lists one name twice holds two files: both arrive, the second under
    // a name that says where it came from.
    void attachmentsUnderOneName_data() { assemblers_data(); }
    void attachmentsUnderOneName() {
        QFETCH(QString, assembler);
        const QString plain = source("plain.pdf", 1);
        const QString twice = source("twice.pdf", 2, [](PdfFixture &f) {
            QPDF &pdf = f.pdf();
            const auto spec = [&](const std::string &name, const std::string &data) {
                return QPDFFileSpecObjectHelper::createFileSpec(
                           pdf, name, QPDFEFStreamObjectHelper::createEFStream(pdf, data))
                    .getObjectHandle();
            };
            // A name tree's /Names array alternates name and value, with the names in sorted
            // order, so the two dup.txt entries stand side by side.
            QPDFObjectHandle tree =
                dict({{"/Names", pdfArray({pdfString("dup.txt"), spec("dup.txt", "first"),
                                           pdfString("dup.txt"), spec("dup.txt", "second"),
                                           pdfString("z.txt"), spec("z.txt", "last")})}});
            pdf.getRoot().replaceKey("/Names", dict({{"/EmbeddedFiles", tree}}));
        });
        const Bound bound = bind(assembler, {plain, "--title", "Twice", twice}, outFor(assembler));
        QVERIFY2(bound.exitCode == 0, qPrintable(bound.err));
        // The clash lies inside one source, yet the second file is still told apart by that
        // source's title, "Twice". The first dup.txt and z.txt keep their names.
        QCOMPARE(attachmentsOf(outFor(assembler)),
                 (QStringList{"Twice - dup.txt: second", "dup.txt: first", "z.txt: last"}));
    }

    // A signed source binds, and the user is told that its signature will not hold: also
    // when its signature is a page's widget that no form lists.
    void signedSourceWarned_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<bool>("inForm");
        for (const QString assembler : {"pdftk", "mupdf"}) {
            QTest::addRow("%s, in the form", qPrintable(assembler)) << assembler << true;
            QTest::addRow("%s, a page's widget", qPrintable(assembler)) << assembler << false;
        }
    }
    void signedSourceWarned() {
        QFETCH(QString, assembler);
        QFETCH(bool, inForm);
        const QString plain = source("plain.pdf", 1);
        const QString signedOne = source("signed.pdf", 2, [&](PdfFixture &f) {
            sign(f);
            // sign() has already put the widget on page 1, so dropping the form leaves a signature
            // that only a walk over the pages' annotations can find.
            if (!inForm)
                f.pdf().getRoot().removeKey("/AcroForm");
        });
        const Bound bound = bind(assembler, {plain, signedOne}, outFor(assembler));
        QVERIFY2(bound.exitCode == 0, qPrintable(bound.err));
        // The exit code stays 0, as this is a warning and no failure. The unsigned source must not
        // appear anywhere in the error text, so a warning given for every source would fail here.
        QVERIFY2(bound.err.contains("Warning: \"" + signedOne + "\" is signed.") &&
                     bound.err.contains("broken") && !bound.err.contains(plain),
                 qPrintable(bound.err));
    }

    // AES-256 with an owner password only, and with a user password: given, missing or
    // wrong. The output is never encrypted.
    void encrypted_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<bool>("userPassword");
        QTest::addColumn<QString>("password"); // null: no --password-file
        QTest::addColumn<QString>("error");    // empty: binds
        for (const QString assembler : {"pdftk", "mupdf"}) {
            // Starts a row with the assembler filled in and returns it, so the values streamed
            // after it land in userPassword, password and error, in that order.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(assembler + " " + name)) << assembler;
            };
            row("owner only") << false << QString() << QString();
            // A password that the file does not need must do no harm: the source still binds.
            row("owner only, a password given") << false << "anything" << QString();
            // The line break belongs to the file, not to the password, so it must be cut off for
            // "user" to match.
            row("user password given") << true << "user\n" << QString();
            // The path is known only when the test runs, so {locked} stands in the text until
            // encrypted() puts it in.
            row("user password missing")
                << true << QString()
                << "Password needed: \"{locked}\" can only be opened with a password. Give "
                   "the password to bind it. Give it on the first line of a file named with "
                   "--password-file FILE.";
            row("user password wrong")
                << true << "guess"
                << "Wrong password: The password given does not open \"{locked}\".";
        }
    }
    void encrypted() {
        QFETCH(QString, assembler);
        QFETCH(bool, userPassword);
        QFETCH(QString, password);
        QFETCH(QString, error);
        const QString plain = source("first.pdf", 2);
        const QString locked = source("locked.pdf", 3, {},
                                      userPassword ? PdfFixture::Encryption::UserPassword
                                                   : PdfFixture::Encryption::OwnerPasswordOnly);
        QStringList rest;
        // isNull() and not isEmpty(): a null string means no option, while an empty password would
        // still be written to a file and passed on.
        if (!password.isNull()) {
            const QString file = env.writeFile("password.txt", password.toUtf8());
            rest << "--password-file" << file;
        }
        const QString out = outFor(assembler);
        // An earlier row may have left its output at this path, and the check below that no output
        // exists would then fail for the wrong reason.
        QFile::remove(out);
        const Bound bound = bind(assembler, rest + QStringList{plain, locked}, out);
        if (error.isEmpty()) {
            QVERIFY2(bound.exitCode == 0, qPrintable(bound.err));
            QCOMPARE(shapeOf(out), QString("pages 5, plain, bookmarks: first|locked"));
        } else {
            QCOMPARE(bound.exitCode, 1);
            // The whole error text is compared, so a refused source gives this one message and
            // nothing else.
            QCOMPARE(bound.err.trimmed(),
                     "quiresmith-bind: " + QString(error).replace("{locked}", locked));
            QVERIFY(!QFileInfo::exists(out));
        }
        // The decrypted copy went with the Run's folder.
        QDirIterator left(env.tmpDir(), {"locked.pdf"}, QDir::Files, QDirIterator::Subdirectories);
        // The search covers failed runs too. The source itself is also called locked.pdf, so it
        // must lie outside env.tmpDir() for this to hold.
        QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
    }

    // A password with a letter beyond ASCII opens each security handler, given as UTF-8 or
    // as Latin-1 in the password file.
    void nonAsciiPasswords_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<int>("encryption");
        // Bytes and not a QString, since the rows differ only in how one letter is encoded: 0xC3
        // 0xA9 in UTF-8, 0xE9 in Latin-1.
        QTest::addColumn<QByteArray>("password");
        using E = PdfFixture::Encryption;
        // Two assemblers, three security handlers and two spellings make twelve rows. The enum
        // travels as an int and is cast back in the test, which spares registering it with Qt.
        for (const QString assembler : {"pdftk", "mupdf"})
            for (const auto &[name, encryption] : {std::pair{"RC4", E::CafeRc4},
                                                   {"AES-128", E::CafeAes128},
                                                   {"AES-256", E::CafeAes256}})
                for (const auto &[spelled, password] :
                     {std::pair{"UTF-8", QByteArray("caf\xc3\xa9\n")},
                      {"Latin-1", QByteArray("caf\xe9\n")}})
                    QTest::addRow("%s, %s, %s", qPrintable(assembler), name, spelled)
                        << assembler << int(encryption) << password;
    }
    void nonAsciiPasswords() {
        QFETCH(QString, assembler);
        QFETCH(int, encryption);
        QFETCH(QByteArray, password);
        const QString plain = source("first.pdf", 2);
        const QString locked =
            source("locked.pdf", 3, {}, static_cast<PdfFixture::Encryption>(encryption));
        const QString file = env.writeFile("password.txt", password);
        const QString out = outFor(assembler);
        QFile::remove(out);
        const Bound bound = bind(assembler, {"--password-file", file, plain, locked}, out);
        QVERIFY2(bound.exitCode == 0, qPrintable(bound.err));
        QCOMPARE(shapeOf(out), QString("pages 5, plain, bookmarks: first|locked"));
    }

    // A Run killed outright (SIGKILL, a crash) leaves no unencrypted copy of a source
    // behind: it goes with the Run's tools, before any later Run.
    void noPlainCopyOutlivesAKilledRun() {
        const QString plain = source("first.pdf", 2);
        const QString locked = source("locked.pdf", 3, {}, PdfFixture::Encryption::UserPassword);
        const QString password = env.writeFile("password.txt", "user\n");
        // An assembler that never ends: the Run is killed while it joins.
        const QString hanging = env.writeFile("hanging-pdftk", "#!/bin/sh\nexec sleep 60\n");
        // The kernel needs the execute bit to start the script, and sh must be able to read it.
        // Because of exec, sleep takes over the shell's process instead of running as its child.
        QFile::setPermissions(hanging, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QProcess killed;
        // Started directly because bind() waits for the end, and this run must still be going when
        // it is killed.
        killed.start(kBind, {"-o", outFor("killed"), "--force", "--assembler", "pdftk", "--pdftk",
                             hanging, "--outline", QS_BIN_DIR "/quiresmith-outline",
                             "--password-file", password, plain, locked});
        const auto copies = [&] {
            QStringList found;
            for (QDirIterator it(env.tmpDir(), {"locked.pdf"}, QDir::Files,
                                 QDirIterator::Subdirectories);
                 it.hasNext();)
                found << it.next();
            return found;
        };
        // The kill has to wait until the decrypted copy exists; any earlier and the test would
        // pass without proving anything. The macro calls copies() again on each try, so the folder
        // is read afresh.
        QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, 30000);
        // SIGKILL cannot be caught, so no destructor or handler in the killed process gets to
        // remove the copy.
        QCOMPARE(::kill(pid_t(killed.processId()), SIGKILL), 0);
        QVERIFY(killed.waitForFinished(5000));
        // The waits add up to at most 30 + 5 + 10 = 45 seconds, less than the sleep of 60, so the
        // copy cannot be going merely because the assembler ended by itself.
        QTRY_COMPARE_WITH_TIMEOUT(copies(), QStringList(), 10000);
    }

    // A failure names the file that ran, not the part it plays.
    void messagesNameTheTool_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QString>("failing"); // which tool fails: assembler or outline
        QTest::addColumn<QString>("named");
        QTest::newRow("pdftk") << "pdftk"
                               << "assembler"
                               << "my-pdftk failed with exit status 1";
        QTest::newRow("mupdf") << "mupdf"
                               << "assembler"
                               << "my-mupdf failed with exit status 1";
        QTest::newRow("outline, pdftk") << "pdftk"
                                        << "outline"
                                        << "my-outline failed with exit status 1";
        QTest::newRow("outline, mupdf") << "mupdf"
                                        << "outline"
                                        << "my-outline failed with exit status 1";
    }
    // Puts a script that fails at once in the place of one tool and leaves the others real, so the
    // message can only come from that tool.
    void messagesNameTheTool() {
        QFETCH(QString, assembler);
        QFETCH(QString, failing);
        QFETCH(QString, named);
        const QString broken = "#!/bin/sh\necho broken >&2\nexit 1\n";
        const QString tools = env.work() + "/tools-" + QTest::currentDataTag();
        QStringList given{"--pdftk",   "/usr/bin/pdftk",
                          "--mupdf",   QS_BIN_DIR "/quiresmith-mupdf",
                          "--outline", QS_BIN_DIR "/quiresmith-outline"};
        const QString option = failing == "outline" ? "--outline" : "--" + assembler;
        const QString name = failing == "outline" ? "my-outline" : "my-" + assembler;
        // The list alternates option and path, so the path sits one place after its option:
        // "--mupdf" is at index 2 and index 3 is replaced. The row's name is part of the folder,
        // which keeps the two my-outline scripts apart.
        given[given.indexOf(option) + 1] = env.writeScript(
            QString("tools-%1/%2").arg(QTest::currentDataTag(), name), broken.toUtf8());
        Q_UNUSED(tools);
        const Bound bound = bind(assembler, {source("one.pdf", 1)}, outFor(assembler), given);
        QCOMPARE(bound.exitCode, 1);
        QVERIFY2(bound.err.contains(named), qPrintable(bound.err));
    }
};

// Makes a QCoreApplication, so no display is needed. The .moc file is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestKeptSources)
#include "tst_keptsources.moc"

/*
 * Checks how a book becomes JSON and comes back, how its file is written, replaced and read, and
 * how entries are reordered by sorting, moving and dropping. Most storage tests build a Book in
 * memory, send it through bookToJson or writeBookFile, read it back, and compare whole books or
 * single JSON keys. A function ending in _data fills the table for the test of the same name,
 * which then runs once per row. One TestEnv serves the whole class, so the tests that create files
 * there use different subfolders of its work folder.
 */
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "core/platform/Error.h"
#include "core/platform/SourceChecks.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using qs::Book;
using qs::BookEntry;
using qs::TitleKind;

// The round trip table has a column of whole books, and Qt Test stores and fetches column values
// by meta type. The macro has to stand at global scope, outside the class.
Q_DECLARE_METATYPE(qs::Book)

// The book and its file: what is stored comes back as it was, wherever the book's
// folder goes, and a damaged file says what is wrong.
class TestBook : public QObject {
    Q_OBJECT

    TestEnv env;

    // The same book can be built for two places: paths under the given folder follow it, the
    // /elsewhere ones do not. That lets a test state what a moved book should read as. The folder
    // comes without a slash at its end, and an empty one puts the files at the root.
    static Book sample(const QString &folder) {
        Book book;
        // The titles cover the file name, a text beyond ASCII, none at all and an empty text. The
        // last name begins with a colon once it is stored relative to the folder, and Qt takes a
        // path that begins so for a built-in resource unless the folder is put before it again.
        book.entries = {qs::sourceEntry(folder + "/one.pdf"),
                        qs::sourceEntry(folder + "/chapters/Kapitel Ω – 2.pdf", TitleKind::Text,
                                        "Zwei: «Grüße» 二"),
                        qs::sourceEntry("/elsewhere/cover.pdf", TitleKind::None),
                        qs::sourceEntry(folder + "/sub/a b/x.pdf", TitleKind::Text, QString()),
                        qs::sourceEntry(folder + "/:colon.pdf")};
        // An open range and a space after the comma: the selection is stored as the text it was
        // given, not as a list of numbers.
        book.entries[1].pages = "3-8, 20-";
        // The largest turn that reading accepts.
        book.entries[2].rotate = 270;
        // Backs are paths too, so one lies inside the folder and the next outside it, as with the
        // sources.
        book.entries[3].backs = folder + "/scans/backs.tif";
        book.entries[4].backs = "/elsewhere/backs.pdf";
        // Set only on an entry that has backs, since reading refuses backsForward without them.
        book.entries[4].backsForward = true;
        book.options.assembler = qs::Assembler::MuPDFTool;
        book.options.pageMode = qs::PageMode::None;
        // The name has to end in .pdf, or writeBookFile refuses the whole book.
        book.options.output = folder + "/out/book.pdf";
        return book;
    }

    // Gives the JSON object itself, so that tests can look at single keys and at missing ones;
    // base is the folder that inner paths become relative to.
    static QJsonObject stored(const Book &book, const QString &base) {
        return qs::bookToJson(book, base);
    }

private slots:
    // A title taken from the file name loses only the last suffix, so "Chapter 1.final.pdf" keeps
    // its ".final". A title of its own leaves fileName() as it was.
    void titlesOfEveryKind() {
        QCOMPARE(qs::sourceEntry("/a/Chapter 1.final.pdf").title(), QString("Chapter 1.final"));
        QCOMPARE(qs::sourceEntry("/a/x.pdf", TitleKind::None).title(), QString());
        QCOMPARE(qs::sourceEntry("/a/x.pdf", TitleKind::Text, "T").title(), QString("T"));
        QCOMPARE(qs::sourceEntry("/a/x.pdf", TitleKind::Text, "T").fileName(), QString("x.pdf"));
    }

    // Rows change a setting or two on a known book, so the name of a failing row points at what
    // was lost. The paths are only text here; no file is made for them.
    void roundTrips_data() {
        QTest::addColumn<Book>("book");
        QTest::addColumn<QString>("base");
        const QString base = "/home/u/thesis";
        QTest::newRow("every kind of path and title") << sample(base) << base;
        QTest::newRow("empty book") << Book() << base;
        // The plain book that later rows copy. Books are copied by value, so a setting made for
        // one row does not reach the next.
        Book defaults;
        defaults.entries = {qs::sourceEntry("/x/a.pdf"), qs::sourceEntry("/x/b.pdf")};
        QTest::newRow("options left to the binder") << defaults << base;
        // An empty folder gives paths such as "/one.pdf", and the base "/" already ends in a
        // slash. A prefix check that added another slash would look for "//" and find nothing
        // inside.
        Book rooted = sample(QString());
        QTest::newRow("book at the root") << rooted << "/";
        Book near;
        // The first path shares the text "/home/u/thesis" but lies in another folder, the second
        // lies in the parent. The third is inside the folder although its relative form,
        // "..x.pdf", begins like a step upwards.
        near.entries = {qs::sourceEntry("/home/u/thesis-old/a.pdf"),
                        qs::sourceEntry("/home/u/a.pdf"),
                        qs::sourceEntry("/home/u/thesis/..x.pdf")};
        QTest::newRow("names that only look near") << near << base;
        Book finished = defaults;
        finished.options.oddStarts = true;
        // Quotes, a comma and a line feed have to survive JSON escaping. One property stays unset;
        // Qt compares a null and an empty string as equal, so this row does not tell those two
        // apart.
        finished.options.properties = {"Größe ✓ 日本", "Zoë", QString(), "a, \"b\"\nc"};
        QTest::newRow("odd starts and properties") << finished << base;
        Book form = defaults;
        form.options.linearize = true;
        // Only linearize needs setting, as a new book has compact on already.
        QTest::newRow("compact, linearized") << form << base;
        Book plainForm = defaults;
        plainForm.options.compact = false;
        QTest::newRow("not compact") << plainForm << base;
        Book contents = defaults;
        // The values go by the order of the fields, so reordering the struct would shift them. The
        // choice of numbers is not among them; the loop below adds it to copies of this book.
        contents.options.contents = {true, true, 5, "Inhaltsverzeichnis – Ω"};
        QTest::newRow("a contents page with every setting") << contents << base;
        Book contentsOff = defaults;
        // The page stays off here, so whether the settings are stored cannot hang on that switch
        // alone: a depth of 3 has to be written and read back.
        contentsOff.options.contents.depth = 3;
        QTest::newRow("contents settings kept while off") << contentsOff << base;
        for (const qs::ContentsNumbers numbers :
             {qs::ContentsNumbers::Labels, qs::ContentsNumbers::Pages}) {
            Book numbered = contents;
            numbered.options.contents.numbers = numbers;
            QTest::addRow("contents numbers %d", int(numbers)) << numbered << base;
        }
        // Both values are tried, so whichever is the default, the other one has to be stored to
        // come back.
        for (const bool keep : {false, true}) {
            Book labels = defaults;
            labels.options.pageLabels = keep;
            QTest::addRow("page labels %s", keep ? "kept" : "dropped") << labels << base;
        }
        for (const qs::ImagePage page : {qs::ImagePage::A4, qs::ImagePage::Letter}) {
            Book images = defaults;
            images.options.imagePage = page;
            QTest::addRow("image page %d", int(page)) << images << base;
        }
        // The first element spells out std::pair and the other two take its type. The size stays a
        // plain C string, which the %s of addRow needs.
        for (const auto &[size, fit] : {std::pair{"a4", qs::PageFit::Shrink},
                                        {"first", qs::PageFit::Fit},
                                        {"8.5x11in", qs::PageFit::Fill}}) {
            Book sized = defaults;
            sized.options.pageSize = {.size = size, .fit = fit};
            QTest::addRow("page size %s", size) << sized << base;
        }
        // Reading refuses an output that does not end in .pdf; this row holds that check to
        // ignoring letter case, and the name to keeping its capitals.
        Book upper = defaults;
        upper.options.output = base + "/Out.PDF";
        QTest::newRow("output in capitals") << upper << base;
    }
    void roundTrips() {
        QFETCH(Book, book);
        QFETCH(QString, base);
        // Going through bytes and not just the JSON object puts escaping and UTF-8 to the test as
        // well. The same base serves both ways, so relative paths return to their full form.
        const QByteArray bytes = QJsonDocument(stored(book, base)).toJson();
        QCOMPARE(qs::bookFromJson(bytes, base), book);
    }

    // A book without a contents page stores no key for it: books of before read the same.
    // So with the output's form: a default book writes the options it always wrote.
    void noContentsPageNoKey() {
        Book book;
        book.entries = {qs::sourceEntry("/x/a.pdf")};
        // A missing "options" also reads as an empty object here, so the test holds whether the
        // key is left out or written empty.
        QCOMPARE(stored(book, "/x").value("options").toObject(), QJsonObject());
        book.options.contents.enabled = true;
        // The whole object is compared: turning the page on stores "page" and nothing else, so
        // settings left at their defaults add no keys.
        QCOMPARE(stored(book, "/x").value("options").toObject().value("contents").toObject(),
                 (QJsonObject{{"page", true}}));
    }

    // Compact is the default: a file that says nothing of it gets it, and only a book
    // without it stores the key, so "compact": false keeps it off and files that asked
    // for it read the same.
    void compactIsTheDefault_data() {
        // Each text is pasted as it is in front of "sources", so it brings its own comma at the
        // end; the empty one leaves valid JSON without options.
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("compact");
        QTest::newRow("no options") << QByteArray() << true;
        QTest::newRow("silent") << QByteArray(R"("options":{"oddStarts":true},)") << true;
        QTest::newRow("asked for") << QByteArray(R"("options":{"compact":true},)") << true;
        QTest::newRow("turned off") << QByteArray(R"("options":{"compact":false},)") << false;
    }
    void compactIsTheDefault() {
        QFETCH(QByteArray, options);
        QFETCH(bool, compact);
        const QByteArray bytes =
            R"({"format":"quiresmith-book","version":1,)" + options + R"("sources":[]})";
        QCOMPARE(qs::bookFromJson(bytes, "/b").options.compact, compact);
        // A new book and a silent file have to agree. If they differed, a book that stores no key
        // would come back with the other setting.
        QVERIFY(Book().options.compact);
        Book off;
        off.options.compact = false;
        QCOMPARE(stored(off, "/x").value("options").toObject(), (QJsonObject{{"compact", false}}));
    }

    void pathsInsideTheFolderAreRelative() {
        const QJsonObject json = stored(sample("/b"), "/b");
        QCOMPARE(json["format"].toString(), QString("quiresmith-book"));
        QCOMPARE(json["version"].toInt(), 1);
        // The output stands at the top level of the file, not among the options, and is made
        // relative like a source.
        QCOMPARE(json["output"].toString(), QString("out/book.pdf"));
        const QJsonArray sources = json["sources"].toArray();
        QCOMPARE(sources[0].toObject()["path"].toString(), QString("one.pdf"));
        QCOMPARE(sources[2].toObject()["path"].toString(), QString("/elsewhere/cover.pdf"));
        // Qt gives Undefined for a missing key, and isNull() is false for that, so this passes
        // only if null was really written. Null means no title, while a missing key means the
        // title comes from the file name; the reader needs both to tell them apart.
        QVERIFY(sources[2].toObject()["title"].isNull());
        QVERIFY(!sources[0].toObject().contains("title"));
        QCOMPARE(sources[1].toObject()["pages"].toString(), QString("3-8, 20-"));
        QVERIFY(!sources[0].toObject().contains("pages"));
        // Nearby folders that merely share a prefix stay absolute.
        Book near;
        // "/bx" begins with the letters of "/b" without being inside it, and "/a.pdf" lies in the
        // parent, where a relative path would need "..".
        near.entries = {qs::sourceEntry("/bx/a.pdf"), qs::sourceEntry("/a.pdf")};
        const QJsonArray nearSources = stored(near, "/b")["sources"].toArray();
        QCOMPARE(nearSources[0].toObject()["path"].toString(), QString("/bx/a.pdf"));
        QCOMPARE(nearSources[1].toObject()["path"].toString(), QString("/a.pdf"));
    }

    // A book folder moved elsewhere takes its sources along; outside paths stay put.
    void aMovedFolderKeepsItsSources() {
        // The new place is one level deeper than the old, so a path stored with ".." steps to
        // reach something outside would lead elsewhere after the move.
        const QString from = env.work() + "/books/thesis";
        const QString to = env.work() + "/moved/deeper/thesis";
        QDir().mkpath(from);
        const Book book = sample(from);
        qs::writeBookFile(book, from + "/thesis.quire");
        // Only the parent is made: rename needs it to exist and brings the thesis folder itself.
        QDir().mkpath(QFileInfo(to).path());
        QVERIFY(QDir().rename(from, to));
        const Book read = qs::readBookFile(to + "/thesis.quire");
        // The book's own PDFs were never created, so this also shows that reading does not ask
        // whether sources exist.
        QCOMPARE(read, sample(to));
    }

    // A book saved through a link lands in the real file; its paths are relative to the
    // real file's folder, so the real file and the link both find the sources.
    void aBookSavedThroughALinkFindsItsSources_data() {
        QTest::addColumn<bool>("linkedFolder"); // else the book file itself is a link
        QTest::newRow("a link to the book") << false;
        QTest::newRow("a linked folder") << true;
    }
    void aBookSavedThroughALinkFindsItsSources() {
        QFETCH(bool, linkedFolder);
        const QString real = env.work() + "/real/books";
        const QString linkDir = env.work() + "/desk";
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QDir().mkpath(linkDir));
        const QString a = env.writeFile("real/a.pdf", "%PDF");
        // This source lies beside the link and not beside the real book. Stored relative to the
        // link's folder it would be just "near.pdf", and opening the real file would look for it
        // in real/books, where it is not.
        const QString near = env.writeFile("desk/near.pdf", "%PDF");
        QString through;
        if (linkedFolder) {
            QVERIFY(QFile::link(real, linkDir + "/books"));
            through = linkDir + "/books/b.quire";
        } else {
            // The link needs a file to lead to. "{}" is no book, yet the save is expected to go
            // through: writeBookFile does not require the old file to be one.
            env.writeFile("real/books/b.quire", "{}");
            QVERIFY(QFile::link(real + "/b.quire", linkDir + "/b.quire"));
            through = linkDir + "/b.quire";
        }
        Book book;
        book.entries = {qs::sourceEntry(a), qs::sourceEntry(near)};
        qs::writeBookFile(book, through);
        // Saving must write through the link and not put a plain file in its place. In the row
        // with the linked folder the book itself is no link, so the folder is looked at instead.
        QVERIFY(QFileInfo(through).isSymLink() || QFileInfo(linkDir + "/books").isSymLink());
        for (const QString &opened : {real + "/b.quire", through}) {
            const Book read = qs::readBookFile(opened);
            QCOMPARE(read.entries.size(), 2);
            for (const qs::BookEntry &entry : read.entries)
                QVERIFY2(QFileInfo::exists(entry.path), qPrintable(opened + ": " + entry.path));
            // The same file may be spelled through the link or through the real folder, so
            // canonical paths are compared. These are empty for a missing file, and two empty ones
            // would match, which is why existence is checked first.
            QCOMPARE(QFileInfo(read.entries[0].path).canonicalFilePath(),
                     QFileInfo(a).canonicalFilePath());
            QCOMPARE(QFileInfo(read.entries[1].path).canonicalFilePath(),
                     QFileInfo(near).canonicalFilePath());
        }
    }

    void writingReplacesTheWholeFile() {
        const QString file = env.work() + "/w/book.quire";
        QDir().mkpath(QFileInfo(file).path());
        // The longer book goes first: if the shorter one were written over it without cutting the
        // file, the old tail would remain and spoil the JSON.
        qs::writeBookFile(sample("/x"), file);
        Book small;
        small.entries = {qs::sourceEntry("/x/one.pdf")};
        qs::writeBookFile(small, file);
        QCOMPARE(qs::readBookFile(file), small);
        // Hidden files are listed too, so a temporary file left behind by the save would show up.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"book.quire"});
        // An output that could not be read back is not written.
        Book other = small;
        other.options.output = "/x/notes.txt";
        try {
            qs::writeBookFile(other, file);
            QFAIL("wrote a book whose output is no PDF");
        } catch (const qs::Error &e) {
            QVERIFY2(e.message().contains("/x/notes.txt"), qPrintable(e.message()));
        }
        // The refusal has to come before the file is touched, so the book from the earlier save is
        // still there in full.
        QCOMPARE(qs::readBookFile(file), small);
        // A folder that cannot take it: the error names the file.
        try {
            // Missing folders are not created for the book; the save fails instead.
            qs::writeBookFile(small, env.work() + "/missing/folder/book.quire");
            QFAIL("wrote into a missing folder");
        } catch (const qs::Error &e) {
            QVERIFY(e.message().contains("missing/folder/book.quire"));
        }
    }

    void unknownKeysAreIgnored() {
        // An unknown key stands at each level: in the book, in its options and in a source. The
        // known keys beside them must still be read.
        const QByteArray bytes = R"({"format":"quiresmith-book","version":1,"future":{"x":1},
            "options":{"assembler":"pdftk","later":true},
            "sources":[{"path":"/a.pdf","pages":"1-3","extra":[1,2]}]})";
        const Book book = qs::bookFromJson(bytes, "/b");
        QCOMPARE(book.entries.size(), 1);
        QCOMPARE(book.entries[0].path, QString("/a.pdf"));
        QCOMPARE(book.options.assembler, qs::Assembler::Pdftk);
    }

    // Each complaint is only a part of the expected message. Messages count sources from 1, so in
    // a list whose second source lacks its path the fault is at sources[2], which is entries[1] in
    // memory.
    void badFilesSayWhatIsWrong_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("empty") << QByteArray() << "line 1";
        QTest::newRow("not JSON") << QByteArray("{\n\"format\": \"quiresmith-book\",\n oops")
                                  << "line 3";
        QTest::newRow("a list") << QByteArray("[1,2]") << "not a Quiresmith book";
        QTest::newRow("no format") << QByteArray(R"({"version":1})") << "\"format\"";
        QTest::newRow("other format")
            << QByteArray(R"({"format":"x","version":1})") << "\"format\"";
        // A version above the known 1 gets a message of its own, so the user learns that the file
        // is newer and not damaged. Zero and the text "1" are plain errors.
        QTest::newRow("newer version")
            << QByteArray(R"({"format":"quiresmith-book","version":2})") << "newer Quiresmith";
        QTest::newRow("version text")
            << QByteArray(R"({"format":"quiresmith-book","version":"1"})") << "version must be";
        QTest::newRow("version 0")
            << QByteArray(R"({"format":"quiresmith-book","version":0})") << "version must be";
        QTest::newRow("sources not a list")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"sources":{}})")
            << "sources must be a list";
        QTest::newRow("source not an object")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"sources":["a.pdf"]})")
            << "sources[1] must be an object";
        QTest::newRow("source without path")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"/a"},{}]})")
            << "sources[2].path must be a text";
        QTest::newRow("empty path")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"sources":[{"path":""}]})")
            << "sources[1].path is empty";
        QTest::newRow("path a number")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"sources":[{"path":3}]})")
            << "sources[1].path must be a text";
        // A number is refused, while null would be valid here and mean no title.
        QTest::newRow("title a number")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"a","title":1}]})")
            << "sources[1].title must be a text";
        // The selection is parsed on reading, not first when binding, and the message quotes only
        // the part that fails: "x" out of "2-x".
        QTest::newRow("pages that do not parse")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"a","pages":"2-x"}]})")
            << "sources[1].pages: \"x\" is not a page number";
        QTest::newRow("pages a number")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"a","pages":2}]})")
            << "sources[1].pages must be a text";
        // 45 lies within 0 to 270 but is no quarter turn, while 360 in the next row is already out
        // of range. The two messages show that these are separate checks.
        QTest::newRow("a turn of 45 degrees")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"a","rotate":45}]})")
            << "sources[1].rotate must be 0, 90, 180 or 270";
        QTest::newRow("a turn of 360 degrees")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"a","rotate":360}]})")
            << "sources[1].rotate must be a whole number from 0 to 270";
        // An entry with "heading" in place of "path" has no file behind it, so neither a turn nor
        // backs can apply to it.
        QTest::newRow("a heading turned")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"heading":"H","rotate":90}]})")
            << "sources[1].rotate: a heading has no rotate";
        QTest::newRow("backs of a heading")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"heading":"H","backs":"b"}]})")
            << "sources[1].backs: a heading has no backs";
        QTest::newRow("a scan its own backs")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"/a.pdf","backs":"/a.pdf"}]})")
            << "sources[1].backs: \"/a.pdf\" cannot be the backs of itself";
        QTest::newRow("backs forward without backs")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"a","backsForward":true}]})")
            << "sources[1].backsForward without \"backs\"";
        QTest::newRow("unknown assembler")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"assembler":"gs"}})")
            << "options.assembler";
        QTest::newRow("odd starts a text")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"oddStarts":"yes"}})")
            << "options.oddStarts must be true or false";
        // Only JSON's true and false count; 0 is not taken for false.
        QTest::newRow("compact a number")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"options":{"compact":0}})")
            << "options.compact must be true or false";
        QTest::newRow("a property a number")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"properties":{"title":1}}})")
            << "options.properties.title must be a text";
        QTest::newRow("properties a list")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"options":{"properties":[]}})")
            << "options.properties must be an object";
        QTest::newRow("contents depth 0")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"contents":{"depth":0}}})")
            << "options.contents.depth must be a whole number from 1 to 100";
        QTest::newRow("contents page a text")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"contents":{"page":"yes"}}})")
            << "options.contents.page must be true or false";
        QTest::newRow("options a text")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"options":"x"})")
            << "options must be an object";
        QTest::newRow("output a list")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"output":[]})")
            << "output must be a text";
        // A book from elsewhere must not aim a Run at a file of another kind.
        QTest::newRow("output no PDF")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"output":"../.bashrc"})")
            << "output \"../.bashrc\" does not end in .pdf";
        QTest::newRow("output a folder")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"output":"out/"})")
            << "does not end in .pdf";
        QTest::newRow("page labels a text")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"pageLabels":"no"}})")
            << "options.pageLabels must be true or false";
        QTest::newRow("unknown image page")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"imagePage":"A3"}})")
            << "options.imagePage: \"A3\" is not one of image, a4, letter";
        QTest::newRow("unknown page size")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"pageSize":{"size":"b4"}}})")
            << "options.pageSize.size: \"b4\" is no page size";
        // The text has the form of a size, so it gets past the "is no page size" complaint above
        // and fails on the smallest side allowed.
        QTest::newRow("a page size of no width")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"pageSize":{"size":"0x297mm"}}})")
            << "options.pageSize.size: \"0x297mm\": each side must be from 1 inch";
        // The size is valid here, so the complaint can only come from the fit.
        QTest::newRow("unknown page fit")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"pageSize":{"size":"a4","fit":"stretch"}}})")
            << "options.pageSize.fit: \"stretch\" is not one of shrink, fit, fill";
        QTest::newRow("unknown contents numbers")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"options":{"contents":{"numbers":"roman"}}})")
            << "options.contents.numbers: \"roman\" is not one of auto, labels, pages";
    }
    void badFilesSayWhatIsWrong() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, complaint);
        const QString file = env.writeFile("bad/book.quire", bytes);
        try {
            qs::readBookFile(file);
            QFAIL("a bad book was read");
        } catch (const qs::Error &e) {
            // The file must be named as well as the fault. bookFromJson is given only bytes and a
            // folder, so the name has to come from readBookFile.
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
            QVERIFY2(e.message().contains(complaint), qPrintable(e.message()));
        }
    }

    void unreadableFilesNameThemselves() {
        // The first path does not exist; the second is the work folder, which exists but cannot be
        // read as a file.
        for (const QString &path : {env.work() + "/none.quire", env.work()}) {
            try {
                qs::readBookFile(path);
                QFAIL("read something that is no file");
            } catch (const qs::Error &e) {
                QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            }
        }
    }

    // Each row: two file names, and whether the first sorts before the second (else they
    // are equal and keep their order).
    void sortIsNatural_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("before");
        // Compared as plain text, "10" would come first because "1" sorts before "2"; here whole
        // numbers are compared.
        QTest::newRow("numbers") << "2.pdf"
                                 << "10.pdf" << true;
        QTest::newRow("numbers inside") << "a2b.pdf"
                                        << "a10b.pdf" << true;
        QTest::newRow("after a space") << "Scan 9.pdf"
                                       << "Scan 10.pdf" << true;
        // The first letters differ and settle it, so that 10 is more than 2 no longer matters.
        QTest::newRow("letters before digits decide") << "a10.pdf"
                                                      << "b2.pdf" << true;
        // By character code the capital B (66) would come before the small a (97).
        QTest::newRow("letter case") << "apple.pdf"
                                     << "Banana.pdf" << true;
        // Names that differ only in letter case count as equal, so the sort leaves them in the
        // order they had.
        QTest::newRow("letter case alone") << "Report.pdf"
                                           << "report.pdf" << false;
        // By character code é comes after z. This row and the next pin it between "ec" and "ez",
        // as a variant of e.
        QTest::newRow("accent after its letter") << "ecole.pdf"
                                                 << "\u00e9cole.pdf" << true;
        QTest::newRow("accent before the next letter") << "\u00e9cole.pdf"
                                                       << "ezra.pdf" << true;
    }

    void sortIsNatural() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, before);
        // The second name goes in first, so a sort that did nothing would fail every row marked
        // true. The result lists old positions in their new order: {1, 0} means entry 1 now leads.
        const QList<BookEntry> entries = {qs::sourceEntry("/d/" + second),
                                          qs::sourceEntry("/d/" + first)};
        // Reversing is the same comparison the other way; equal keys stay put both ways.
        const QList<int> up = before ? QList<int>({1, 0}) : QList<int>({0, 1});
        // For equal names the descending order is {0, 1} as well; turning the finished ascending
        // list round would give {1, 0} and break the tie rule.
        const QList<int> down = before ? QList<int>({0, 1}) : up;
        QCOMPARE(qs::sortOrder(entries, qs::SortKey::FileName, false), up);
        QCOMPARE(qs::sortOrder(entries, qs::SortKey::FileName, true), down);
        // These titles come from the file names without their suffix, so the same order is
        // expected.
        QCOMPARE(qs::sortOrder(entries, qs::SortKey::Title, false), up);
    }

    void sortFollowsTheLocale() {
        const QList<BookEntry> entries = {qs::sourceEntry("/d/\u00f6l.pdf"),
                                          qs::sourceEntry("/d/zebra.pdf"),
                                          qs::sourceEntry("/d/ost.pdf")};
        // A QLocale made without arguments copies the current default, which is put back at the
        // end because the default holds for the whole process.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German));
        // German sorts ö with o, so "öl" comes before "ost", l being before s, and "zebra" is
        // last.
        QCOMPARE(qs::sortOrder(entries, qs::SortKey::FileName, false), QList<int>({0, 2, 1}));
        // Swedish puts its letter after z.
        QLocale::setDefault(QLocale(QLocale::Swedish));
        QCOMPARE(qs::sortOrder(entries, qs::SortKey::FileName, false), QList<int>({2, 1, 0}));
        QLocale::setDefault(before);
    }

    void ordersForSortAndMoves() {
        // The folders run against the names, z to x, so sorting by path cannot pass by giving the
        // order of the file names.
        const QList<BookEntry> entries = {qs::sourceEntry("/z/b.pdf"), qs::sourceEntry("/y/A.pdf"),
                                          qs::sourceEntry("/x/c.pdf")};
        QCOMPARE(qs::sortOrder(entries, qs::SortKey::FileName, false), QList<int>({1, 0, 2}));
        QCOMPARE(qs::sortOrder(entries, qs::SortKey::FileName, true), QList<int>({2, 0, 1}));
        QCOMPARE(qs::sortOrder(entries, qs::SortKey::Path, false), QList<int>({2, 1, 0}));
        // Runs move one place each; a run at the edge it moves to stays.
        QCOMPARE(qs::moveOrder({false, true, true, false, true}, -1), QList<int>({1, 2, 0, 4, 3}));
        // Entry 0 changes places with 1, and entry 2 with 3. The flags mark the chosen entries by
        // position, and the result again lists old positions.
        QCOMPARE(qs::moveOrder({true, false, true, false}, +1), QList<int>({1, 0, 3, 2}));
        // The marked entry is already first, so it stays and the order is unchanged.
        QCOMPARE(qs::moveOrder({true, false, false}, -1), QList<int>({0, 1, 2}));
        // A drop gathers the marked entries, in their order, before the drop place.
        QCOMPARE(qs::dropOrder({true, false, false, false}, 3), QList<int>({1, 2, 0, 3}));
        // The place is counted in the list as it stands before the drop, from 0 for the top up to
        // the number of entries for the end.
        QCOMPARE(qs::dropOrder({false, false, false, true}, 0), QList<int>({3, 0, 1, 2}));
        QCOMPARE(qs::dropOrder({false, true, false, true, false}, 5), QList<int>({0, 2, 4, 1, 3}));
        // Of the entries above place 2 only entry 1 is unmarked, so it comes first; then the
        // marked 0 and 2, then entry 3.
        QCOMPARE(qs::dropOrder({true, false, true, false}, 2), QList<int>({1, 0, 2, 3}));
        // On itself, or just below itself: nothing moves.
        QCOMPARE(qs::dropOrder({false, true, true, false}, 2), QList<int>({0, 1, 2, 3}));
        QCOMPARE(qs::dropOrder({false, true, true, false}, 3), QList<int>({0, 1, 2, 3}));
        // A place beyond the end is taken as the end, where the marked entry already is.
        QCOMPARE(qs::dropOrder({false, true}, 99), QList<int>({0, 1}));
    }

    void missingSourcesAreNamed() {
        Book book;
        const QString real = env.writeFile("m/real.pdf", "%PDF");
        book.entries = {qs::sourceEntry(real), qs::sourceEntry(env.work() + "/m/gone.pdf"),
                        qs::sourceEntry(env.work() + "/m")};
        // The link itself exists but its target does not, so it has to count as missing: the check
        // follows links.
        QVERIFY(QFile::link(env.work() + "/m/gone.pdf", env.work() + "/m/dangling.pdf"));
        book.entries.append(qs::sourceEntry(env.work() + "/m/dangling.pdf"));
        const QStringList missing = qs::missingSources(qs::sourcePaths(book));
        // A folder exists: what is wrong with it is told by the other checks.
        QCOMPARE(missing,
                 QStringList({env.work() + "/m/gone.pdf", env.work() + "/m/dangling.pdf"}));
        const QString message = qs::missingSourcesMessage(missing);
        QVERIFY(message.contains("gone.pdf") && message.contains("2 sources"));
        // A link loop says so, and a zero in a name is shown, not cut at.
        QVERIFY(QFile::link(env.work() + "/m/loop.pdf", env.work() + "/m/loop.pdf"));
        // Written as a C string this name would end after "a"; the message has to show the zero as
        // \0 and go on to "b.pdf".
        const QString nul = env.work() + "/m/a" + QChar(0) + "b.pdf";
        QCOMPARE(qs::missingSources({env.work() + "/m/loop.pdf"}).size(), 1);
        // The message is given only the paths, so it has to find out about the loop itself by
        // looking at the disk.
        QCOMPARE(qs::missingSourcesMessage({env.work() + "/m/loop.pdf", nul}),
                 "These 2 sources do not exist:\r\n" + env.work() +
                     "/m/loop.pdf (a link that leads round in a loop)\r\n" + env.work() +
                     "/m/a\\0b.pdf");
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBook)
#include "tst_book.moc"

// The .quire reader: any bytes are read without harm, either as a book or as a
// qs::Error; a book read and written again reads back as the same book.
#include "FuzzCheck.h"

#include "core/book/BookJson.h"
#include "core/platform/Error.h"

#include <QJsonDocument>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString base = "/books/thesis";
    qs::Book book;
    try {
        book = qs::bookFromJson(bytes, base);
    } catch (const qs::Error &) {
        return 0;
    }
    // A heading has no file; every source's path is absolute; no path the book leads to
    // holds a NUL, which the system would cut the name at.
    for (const qs::BookEntry &entry : book.entries) {
        FUZZ_CHECK(entry.isHeading() || entry.path.startsWith('/'));
        FUZZ_CHECK(!entry.path.contains(QChar(0)));
    }
    FUZZ_CHECK(!book.options.output.contains(QChar(0)));
    const QByteArray written = QJsonDocument(qs::bookToJson(book, base)).toJson();
    FUZZ_CHECK(qs::bookFromJson(written, base) == book);
    // The same book stored from another folder still names the same files.
    const QByteArray moved = QJsonDocument(qs::bookToJson(book, "/elsewhere")).toJson();
    FUZZ_CHECK(qs::bookFromJson(moved, "/elsewhere") == book);
    return 0;
}

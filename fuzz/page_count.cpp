// Both page-count answers. The first byte chooses:
//   0: the rest is a whole pdftk answer;  1: a whole MuPDFTool answer;
//   2, 3, 4: the rest is a document's information value, bookmark title or page label
//      prefix inside pdftk's answer for a two-page document: the count read is 2 or the
//      answer is refused as ambiguous, never another number;
//   5: the rest is a file name inside mutool's answer for a two-page document: 2.
#include "FuzzCheck.h"

#include "core/pipeline/PageCountAnswer.h"

#include <cstdint>

namespace {

// As the tool runner hands answers over: every line break a CR LF.
QString withCrLf(QString text) {
    text.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    return text;
}

QString pdftkAnswer(int place, const QString &text) {
    const QString info = place == 2 ? text : "R";
    const QString title = place == 3 ? text : "B";
    const QString prefix = place == 4 ? text : "p";
    QString answer =
        "InfoBegin\nInfoKey: Title\nInfoValue: " + info +
        "\nPdfID0: aa\nPdfID1: bb\nNumberOfPages: 2\nBookmarkBegin\nBookmarkTitle: " + title +
        "\nBookmarkLevel: 1\nBookmarkPageNumber: 2\n";
    for (int page = 1; page <= 2; ++page)
        answer += QString("PageMediaBegin\nPageMediaNumber: %1\nPageMediaRotation: 0\n"
                          "PageMediaRect: 0 0 100 100\nPageMediaDimensions: 100 100\n")
                      .arg(page);
    answer +=
        "PageLabelBegin\nPageLabelNewIndex: 1\nPageLabelStart: 1\nPageLabelPrefix: " + prefix +
        "\nPageLabelNumStyle: DecimalArabicNumerals\n";
    return withCrLf(answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const int mode = data[0] % 6;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (mode) {
    case 0:
        try {
            qs::pdftkPageCount(withCrLf(text), "/d/a.pdf");
        } catch (const qs::Error &) {
        }
        break;
    case 1:
        try {
            qs::muPDFToolPageCount(withCrLf(text), "/d/a.pdf");
        } catch (const qs::Error &) {
        }
        break;
    case 2:
    case 3:
    case 4:
        try {
            FUZZ_CHECK(qs::pdftkPageCountValue(pdftkAnswer(mode, text)) == "2");
        } catch (const qs::AmbiguousPageCount &) {
        }
        break;
    case 5: {
        // A name holds no zero byte; mutool prints it as it is, then a colon.
        const QString name = "/d/" + QString(text).remove(QChar(0));
        const QString answer = withCrLf(name + ":\n\nPDF-1.4\nPages: 2\n");
        FUZZ_CHECK(qs::muPDFToolPageCountValue(answer, name) == "2");
        break;
    }
    }
    return 0;
}

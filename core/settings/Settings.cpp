#include "core/settings/Settings.h"

#include "core/settings/IniDocument.h"

namespace qs {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kPaths = QStringLiteral("Paths");
const QString kBooks = QStringLiteral("Books");
const QString kWindow = QStringLiteral("Window");
const QString kOutput = QStringLiteral("Output");
// More columns than a list will ever have, or wider than any screen, are not widths.
constexpr int kMaxColumns = 32;
constexpr int kMaxColumnWidth = 100000;

// "200,200,250": every width whole and in range, else none at all (a hand-edited or
// damaged list must not shift widths onto other columns).
QList<int> readWidths(const QString &text) {
    QList<int> widths;
    for (const QString &part : text.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        if (!ok || width <= 0 || width > kMaxColumnWidth || widths.size() >= kMaxColumns)
            return {};
        widths.append(width);
    }
    return widths;
}

QString widthsText(const QList<int> &widths) {
    QStringList parts;
    for (int width : widths)
        parts.append(QString::number(width));
    return parts.join(',');
}

QString recentKey(int i) {
    return QString("Recent%1").arg(i + 1);
}

bool readBool(const IniDocument &doc, const QString &key, bool fallback) {
    const QString value = doc.value(kOptions, key);
    return value.isEmpty() ? fallback : value.front() == '1';
}

int readInt(const IniDocument &doc, const QString &key, int fallback) {
    bool ok = false;
    const int value = doc.value(kOptions, key).toInt(&ok, 10);
    return ok ? value : fallback;
}

void writeBool(IniDocument &doc, const QString &key, bool value) {
    doc.setValue(kOptions, key, value ? "1" : "0");
}

// Neither assembler is chosen only after a stored number other than 1 and 2 was
// loaded; that number is kept, so the file reads back as it was. Should it have
// gone meanwhile, "0" keeps the meaning.
QString assemblerValue(const Settings &settings, const IniDocument &doc) {
    if (settings.usePdftk)
        return "1";
    if (settings.useMuPdfTool)
        return "2";
    const int stored = readInt(doc, "Assembler", 1);
    return stored == 1 || stored == 2 ? "0" : QString::number(stored);
}

} // namespace

Settings readSettings(const IniDocument &doc) {
    const Settings defaults;
    Settings settings;
    settings.fileNameAsBookmark = readBool(doc, "FileNameAsBookmark", defaults.fileNameAsBookmark);
    settings.pageModeAsBookmark = readBool(doc, "PageModeAsBookmark", defaults.pageModeAsBookmark);
    settings.openResult = readBool(doc, "OpenResult", defaults.openResult);
    settings.stayOnTop = readBool(doc, "StayOnTop", defaults.stayOnTop);
    const int assembler = readInt(doc, "Assembler", 1);
    settings.usePdftk = assembler == 1;
    settings.useMuPdfTool = assembler == 2;
    settings.paths.pdftk = doc.value(kPaths, "pdftk");
    settings.paths.muPdfTool = doc.value(kPaths, "MuPDFTool");
    settings.paths.beCyPdfMetaEdit = doc.value(kPaths, "BeCyPDFMetaEdit");
    settings.paths.img2pdf = doc.value(kPaths, "img2pdf");
    for (int i = 0; i < kRecentBookCount; ++i)
        if (const QString book = doc.value(kBooks, recentKey(i)); !book.isEmpty())
            settings.recentBooks.append(book);
    settings.windowGeometry = doc.value(kWindow, "Geometry");
    settings.columnWidths = readWidths(doc.value(kWindow, "Columns"));
    if (const QString keep = doc.value(kOutput, "KeepPageLabels"); !keep.isEmpty())
        settings.keepPageLabels = keep.front() == '1';
    if (const QString shown = doc.value(kWindow, "Preview"); !shown.isEmpty())
        settings.previewShown = shown.front() == '1' ? 1 : 0;
    if (const QList<int> width = readWidths(doc.value(kWindow, "PreviewWidth")); width.size() == 1)
        settings.previewWidth = width.front();
    return settings;
}

void writeSettings(const Settings &settings, IniDocument &doc) {
    writeBool(doc, "FileNameAsBookmark", settings.fileNameAsBookmark);
    writeBool(doc, "PageModeAsBookmark", settings.pageModeAsBookmark);
    writeBool(doc, "OpenResult", settings.openResult);
    writeBool(doc, "StayOnTop", settings.stayOnTop);
    doc.setValue(kOptions, "Assembler", assemblerValue(settings, doc));
    doc.setValue(kPaths, "pdftk", settings.paths.pdftk);
    doc.setValue(kPaths, "MuPDFTool", settings.paths.muPdfTool);
    doc.setValue(kPaths, "BeCyPDFMetaEdit", settings.paths.beCyPdfMetaEdit);
    doc.setValue(kPaths, "img2pdf", settings.paths.img2pdf);
    // A name with a line break cannot stand in the file; such a book is not remembered.
    QStringList books;
    for (const QString &book : settings.recentBooks)
        if (!book.contains('\n') && !book.contains('\r') && books.size() < kRecentBookCount)
            books.append(book);
    for (int i = 0; i < kRecentBookCount; ++i)
        doc.setValue(kBooks, recentKey(i), books.value(i));
    doc.setValue(kWindow, "Geometry", settings.windowGeometry);
    doc.setValue(kWindow, "Columns", widthsText(settings.columnWidths));
    // A first start's file stays as it always was: the default is not written.
    if (!settings.keepPageLabels || !doc.value(kOutput, "KeepPageLabels").isEmpty())
        doc.setValue(kOutput, "KeepPageLabels", settings.keepPageLabels ? "1" : "0");
    doc.setValue(kWindow, "Preview",
                 settings.previewShown < 0 ? QString() : QString::number(settings.previewShown));
    doc.setValue(kWindow, "PreviewWidth",
                 settings.previewWidth > 0 ? QString::number(settings.previewWidth) : QString());
}

Settings settingsAtStart(IniDocument &doc, bool &changed) {
    const Settings settings = readSettings(doc);
    changed = !doc.hasSection("Options");
    if (changed)
        writeSettings(settings, doc);
    return settings;
}

} // namespace qs

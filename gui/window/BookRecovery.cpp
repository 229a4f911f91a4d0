#include "gui/window/BookRecovery.h"

#include "core/book/BookJson.h"
#include "core/platform/Error.h"
#include "gui/window/BookDocument.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
// The key beside the book's own that names the book the copy belongs to.
const QString kRecoveredFrom = QStringLiteral("recoveredFrom");
// Long enough to write once for a burst of edits, short enough to lose little.
constexpr int kDelayMs = 1000;
} // namespace

BookRecovery::BookRecovery(BookDocument &document, const QString &folder, QObject *parent)
    : QObject(parent), m_document(document), m_path(copyPath(folder)) {
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMs);
    connect(&m_delay, &QTimer::timeout, this, [this] { update(); });
    connect(&m_document, &BookDocument::changed, this, [this] {
        if (worthKeeping())
            m_delay.start();
        else
            update(); // saved or emptied: the copy goes at once
    });
}

BookRecovery::~BookRecovery() {
    if (!m_keep)
        QFile::remove(m_path);
}

QString BookRecovery::copyPath(const QString &folder) {
    return QDir(folder).filePath("recovery.quire");
}

bool BookRecovery::worthKeeping() const {
    return m_document.isModified() ||
           (m_document.path().isEmpty() && !m_document.entries().isEmpty());
}

void BookRecovery::keepForNextStart() {
    m_delay.stop();
    update();
    m_keep = true;
}

void BookRecovery::discard() {
    m_delay.stop();
    m_keep = false;
    QFile::remove(m_path);
}

// A copy that cannot be written costs nothing but itself: the window goes on.
void BookRecovery::update() {
    if (!worthKeeping()) {
        QFile::remove(m_path);
        return;
    }
    QJsonObject json = qs::bookToJson(m_document.book(), QFileInfo(m_path).absolutePath());
    json[kRecoveredFrom] = m_document.path();
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(json).toJson());
        file.commit();
    }
}

std::optional<BookRecovery::Found> BookRecovery::find(const QString &folder) {
    const QString path = copyPath(folder);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    try {
        Found found{qs::bookFromJson(bytes, QFileInfo(path).absolutePath()), QString()};
        found.bookPath = QJsonDocument::fromJson(bytes).object().value(kRecoveredFrom).toString();
        return found;
    } catch (const qs::Error &) {
        // A copy cut short by the crash it was to outlive: nothing to offer.
        QFile::remove(path);
        return std::nullopt;
    }
}

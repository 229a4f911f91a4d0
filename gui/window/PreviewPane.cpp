#include "gui/window/PreviewPane.h"

#include "core/names/FileNames.h"
#include "core/pipeline/RunFolder.h"
#include "core/platform/CodePage.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/Folders.h"
#include "gui/window/BackgroundTool.h"

#include <QFile>
#include <QPainter>
#include <QStandardPaths>

namespace {
// Pictures kept, in kilobytes of pixels: some dozens of pages at a usual pane size.
constexpr int kCacheKb = 64 * 1024;
constexpr int kMargin = 6;
} // namespace

PreviewPane::PreviewPane(QWidget *parent) : QFrame(parent), m_cache(kCacheKb) {
    setObjectName("PreviewPane");
    setAccessibleName(tr("Preview"));
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    // A drag of the pane's edge draws once it rests, not at every pixel.
    m_resized.setSingleShot(true);
    m_resized.setInterval(150);
    connect(&m_resized, &QTimer::timeout, this, [this] { refresh(); });
    showMessage(tr("No source chosen"));
}

PreviewPane::~PreviewPane() {
    delete m_tool.data();
}

void PreviewPane::showPage(const QString &path, qint64 page, int rotate) {
    m_path = path;
    m_page = page;
    m_rotate = rotate;
    m_message.clear();
    refresh();
}

void PreviewPane::showMessage(const QString &text) {
    m_path.clear();
    m_page = 0;
    m_message = text;
    // A screen reader reads what the pane says, as the eye does.
    setAccessibleDescription(text);
    m_wantedKey.clear();
    stopDrawing();
    update();
}

QSize PreviewPane::pixelSize() const {
    const QSize logical = contentsRect().size() - QSize(2 * kMargin, 2 * kMargin);
    return (QSizeF(logical.expandedTo({1, 1})) * devicePixelRatioF()).toSize();
}

// A version of the file (inode, size, times) in the key: a changed file is drawn anew.
QString PreviewPane::keyOf(const QString &path, qint64 page, const QSize &pixels) const {
    const qs::FileIdentity id = qs::fileIdentity(path);
    return QString("%1|%2:%3:%4:%5.%6:%7.%8|%9|%10x%11|%12")
        .arg(path)
        .arg(id.device)
        .arg(id.inode)
        .arg(id.size)
        .arg(id.modifiedSec)
        .arg(id.modifiedNsec)
        .arg(id.changedSec)
        .arg(id.changedNsec)
        .arg(page)
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(m_rotate);
}

void PreviewPane::refresh() {
    if (m_path.isEmpty() || !isVisible())
        return;
    m_wantedKey = keyOf(m_path, m_page, pixelSize());
    if (const auto failed = m_failed.constFind(m_wantedKey); failed != m_failed.constEnd()) {
        stopDrawing();
        m_message = *failed;
        update();
        return;
    }
    if (const QImage *cached = m_cache.object(m_wantedKey)) {
        stopDrawing();
        m_picture = *cached;
        m_shownKey = m_wantedKey;
        update();
        return;
    }
    if (m_drawingKey != m_wantedKey)
        draw(m_wantedKey);
    update();
}

void PreviewPane::draw(const QString &key) {
    stopDrawing();
    const QString mutool = QStandardPaths::findExecutable("mutool");
    const QString work = folder();
    if (mutool.isEmpty() || work.isEmpty()) {
        m_message = mutool.isEmpty() ? tr("The preview needs MuPDF's mutool, which was not found.")
                                     : m_folderError;
        update();
        return;
    }
    const QString png = work + QString("page-%1.png").arg(++m_serial);
    const QSize pixels = pixelSize();
    const qs::ToolCommand command{
        mutool,
        {qs::plainArg("draw"), qs::plainArg("-q"), qs::plainArg("-o"), qs::quotedArg(png),
         qs::plainArg("-F"), qs::plainArg("png"), qs::plainArg("-w"),
         qs::plainArg(QString::number(pixels.width())), qs::plainArg("-h"),
         qs::plainArg(QString::number(pixels.height())), qs::plainArg("-R"),
         qs::plainArg(QString::number(m_rotate)), qs::quotedArg(qs::utf8ToSystem(m_path)),
         qs::plainArg(QString::number(m_page))}};
    m_drawingKey = key;
    m_tool = new BackgroundTool(
        command, kLimitMs,
        [this, key, png](const BackgroundTool::Result &result) {
            drawn(key, png, result.succeeded, result.reason);
        },
        this);
}

void PreviewPane::drawn(const QString &key, const QString &png, bool succeeded,
                        const QString &reason) {
    m_drawingKey.clear();
    QImage picture;
    if (succeeded)
        picture.load(png, "PNG");
    QFile::remove(png);
    if (key != m_wantedKey)
        return;
    const QString name = qs::fileNamePart(m_path);
    if (picture.isNull()) {
        // mutool is never handed the password: it is asked for by the Run alone.
        if (succeeded)
            m_message = tr("\"%1\" has no page %2 to show.").arg(name).arg(m_page);
        else if (reason.contains("cannot authenticate password"))
            m_message = tr("\"%1\" opens only with a password, so it is not shown here.").arg(name);
        else
            m_message = tr("\"%1\" cannot be shown: %2").arg(name, reason);
        m_failed.insert(key, m_message);
        update();
        return;
    }
    picture.setDevicePixelRatio(devicePixelRatioF());
    m_cache.insert(key, new QImage(picture), int(picture.sizeInBytes() / 1024) + 1);
    m_picture = picture;
    m_shownKey = key;
    update();
}

void PreviewPane::stopDrawing() {
    if (m_tool)
        m_tool->stop();
    m_tool = nullptr;
    m_drawingKey.clear();
}

// Made at the first picture, kept while the window lives and removed with it; a folder a
// killed window left behind is removed by the next Run.
QString PreviewPane::folder() {
    if (m_folder)
        return m_folder->path();
    const QString work = qs::tempWorkDir();
    qs::createPrivateFolder(work);
    if (const QString problem = qs::privacyProblem(work); !problem.isEmpty()) {
        m_folderError = problem;
        return {};
    }
    auto made = std::make_unique<qs::RunFolder>(work);
    if (!made->error().isEmpty()) {
        m_folderError = made->error();
        return {};
    }
    m_folder = std::move(made);
    return m_folder->path();
}

void PreviewPane::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    if (!m_path.isEmpty())
        m_resized.start();
}

void PreviewPane::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    refresh();
}

void PreviewPane::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // Another source's page is not left standing while this one's is drawn.
    const bool ownPicture = !m_picture.isNull() && m_shownKey.startsWith(m_path + '|');
    if (!m_message.isEmpty() || !ownPicture) {
        painter.setPen(palette().color(QPalette::BrightText));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         m_message.isEmpty() ? tr("Drawing...") : m_message);
        return;
    }
    // The picture at its own size when it fits (it was drawn for this size), else scaled
    // down while the next one is drawn.
    QSizeF size = m_picture.deviceIndependentSize();
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(area).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

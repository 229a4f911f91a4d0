#pragma once

#include <QCache>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class BackgroundTool;

namespace qs {
class RunFolder;
}

// The preview beside the list: one page of one source, drawn by MuPDF's mutool in the
// background at the pane's size in device pixels (crisp at any scale), into a private
// folder of the window's own, never beside the sources. Pictures are kept by file version,
// page and size, so going back to a source or a size shows it at once. While a picture is
// drawn the last one stays; a file that cannot be drawn shows a message naming it.
class PreviewPane : public QFrame {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget *parent = nullptr);
    ~PreviewPane() override;

    // Shows the page (1-based) of the file.
    // The page turned clockwise by rotate degrees, as the source's turn has it.
    void showPage(const QString &path, qint64 page, int rotate = 0);
    // Shows a text instead of a picture: nothing to show, a file that cannot be read.
    void showMessage(const QString &text);

    // What the pane shows: the message, or empty when it shows (or draws) a page.
    QString message() const { return m_message; }
    // True when the page asked for is drawn and shown.
    bool showsPicture() const { return m_message.isEmpty() && m_shownKey == m_wantedKey; }

    QSize sizeHint() const override { return {320, 400}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

    static constexpr int kLimitMs = 60000;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSize pixelSize() const;
    QString keyOf(const QString &path, qint64 page, const QSize &pixels) const;
    // Shows the wanted picture from the cache, or starts drawing it.
    void refresh();
    void draw(const QString &key);
    void drawn(const QString &key, const QString &png, bool succeeded, const QString &reason);
    void stopDrawing();
    QString folder();

    QString m_path;
    qint64 m_page = 0;
    int m_rotate = 0;
    QString m_message;
    QString m_wantedKey; // the picture the pane should show
    QString m_shownKey;  // the picture it shows
    QImage m_picture;
    QCache<QString, QImage> m_cache;
    // What could not be drawn, by key: asked again, the pane says so without a tool.
    QHash<QString, QString> m_failed;
    QPointer<BackgroundTool> m_tool;
    QString m_drawingKey;
    std::unique_ptr<qs::RunFolder> m_folder;
    QString m_folderError;
    QTimer m_resized;
    int m_serial = 0;
};

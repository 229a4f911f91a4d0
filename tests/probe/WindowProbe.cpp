// A Qt plugin that drives an unchanged, installed quiresmith from the inside, as a user
// would: loaded through QT_QPA_GENERIC_PLUGINS=quiresmith-probe (QT_PLUGIN_PATH naming
// the folder above its "generic" one), it closes the first-start welcome, drops the
// files named in QS_PROBE_SOURCES (one per line) on the list, and then either
// - saves the window's picture to QS_PROBE_SHOT (at QS_PROBE_SIZE, "WIDTHxHEIGHT", when
//   given), with the preview of the first row shown once every page count is in, or
// - checks that Run is enabled and the note hidden: exit status 0, else 1.
// Any other dialog fails the check. Nothing here is part of the program.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QtGui/qgenericplugin.h>
#include <cstdio>

namespace {

constexpr int kPollMs = 100;
constexpr int kGiveUpMs = 60000;

void say(const QString &line) {
    std::fprintf(stderr, "quiresmith-probe: %s\n", qPrintable(line));
}

QWidget *topLevelNamed(const QString &name) {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

void dropFiles(QWidget *target, const QStringList &paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

class Probe : public QObject {
public:
    Probe() {
        m_clock.start();
        m_timer.setInterval(kPollMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            answerDialog(modal);
            return;
        }
        QWidget *window = topLevelNamed("FormMain");
        if (window && !m_dropped) {
            m_dropped = true;
            auto *list = window->findChild<QTreeView *>("ListView");
            dropFiles(list->viewport(),
                      qEnvironmentVariable("QS_PROBE_SOURCES").split('\n', Qt::SkipEmptyParts));
            if (!qEnvironmentVariableIsEmpty("QS_PROBE_SHOT"))
                arrangeForPicture(window, list);
            // Let the window settle (and, for a picture, paint) before looking.
            m_clock.restart();
            return;
        }
        if (window && m_clock.elapsed() > 1000 && settled(window)) {
            finish(window);
            return;
        }
        if (m_clock.elapsed() > kGiveUpMs) {
            say("the main window never came up");
            end(2);
        }
    }

    // The picture's window: its size, the preview shown, the first row current.
    static void arrangeForPicture(QWidget *window, QTreeView *list) {
        const QStringList size = qEnvironmentVariable("QS_PROBE_SIZE").split('x');
        if (size.size() == 2)
            window->resize(size[0].toInt(), size[1].toInt());
        auto *preview = window->findChild<QAction *>("MenuItemPreview");
        if (preview && !preview->isChecked())
            preview->trigger();
        list->setCurrentIndex(list->model()->index(0, 0));
    }

    // For a picture: every page count is in and the preview has had a moment to draw.
    bool settled(QWidget *window) const {
        if (qEnvironmentVariableIsEmpty("QS_PROBE_SHOT"))
            return true;
        auto *status = window->findChild<QLabel *>("LabelStatus");
        return m_clock.elapsed() > 3000 && (!status || !status->text().contains("counting"));
    }

    // The first start shows the welcome; any other dialog is a failure.
    void answerDialog(QWidget *modal) {
        if (modal->objectName() == "FormAboutDlg") {
            say("closed the first-start welcome");
            qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        say(QString("unexpected dialog \"%1\": %2")
                .arg(modal->windowTitle(), box ? box->text() : modal->objectName()));
        end(1);
    }

    void finish(QWidget *window) {
        const QString shot = qEnvironmentVariable("QS_PROBE_SHOT");
        if (!shot.isEmpty()) {
            // The window's own drawing, at the scale it is shown at (QT_SCALE_FACTOR).
            const QPixmap picture = window->grab();
            end(picture.save(shot, "PNG") ? 0 : 1);
            return;
        }
        const bool runEnabled = window->findChild<QPushButton *>("ButtonRun")->isEnabled();
        const bool noteShown = window->findChild<QFrame *>("PanelInfo")->isVisible();
        const int rows = window->findChild<QTreeView *>("ListView")->model()->rowCount();
        say(QString("%1 sources listed; Run %2; note %3")
                .arg(rows)
                .arg(runEnabled ? "enabled" : "disabled",
                     noteShown ? "shown: " + window->findChild<QLabel *>("LabelPanelInfo")->text()
                               : "hidden"));
        end(runEnabled && !noteShown ? 0 : 1);
    }

    void end(int status) {
        m_timer.stop();
        QCoreApplication::exit(status);
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_dropped = false;
};

} // namespace

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject *create(const QString &, const QString &) override { return new Probe; }
};

#include "WindowProbe.moc"

// The main window's View menu: the preview pane beside the list, shown as it was left.
#include "gui/window/Main.h"

#include "gui/window/PreviewPane.h"
#include "gui/window/SourceWatch.h"

#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>

namespace {
// From this width on the preview is shown unless the user has chosen otherwise.
constexpr int kWideEnough = 900;
constexpr int kPreviewWidth = 320;
constexpr int kRoomyScreen = 1280;
} // namespace

void TFormMain::buildViewMenu() {
    TopMenuItemView = menuBar()->addMenu(tr("&View"));
    TopMenuItemView->setObjectName("TopMenuItemView");
    MenuItemPreview = TopMenuItemView->addAction(tr("Preview"));
    MenuItemPreview->setObjectName("MenuItemPreview");
    MenuItemPreview->setCheckable(true);
    MenuItemPreview->setShortcut(QKeySequence("F3"));
    connect(MenuItemPreview, &QAction::triggered, this, [this] { MenuItemPreviewClick(); });
}

void TFormMain::MenuItemPreviewClick() {
    m_watch->showPreview(MenuItemPreview->isChecked(), m_settings.previewWidth);
}

// Shown as it was left; never chosen, shown when the window is wide enough for it. A first
// window on a screen with room to spare is made wide enough.
void TFormMain::restorePreview() {
    const QScreen *screen = this->screen();
    if (m_settings.windowGeometry.isEmpty() && m_settings.previewShown < 0 && screen &&
        screen->availableGeometry().width() >= kRoomyScreen && width() < kWideEnough) {
        resize(width() + kPreviewWidth, height());
        move(screen->availableGeometry().center() - rect().center());
    }
    const bool shown =
        m_settings.previewShown < 0 ? width() >= kWideEnough : m_settings.previewShown == 1;
    const int previewWidth = m_settings.previewWidth > 0 ? m_settings.previewWidth : kPreviewWidth;
    m_watch->splitter()->setSizes({qMax(1, width() - previewWidth), previewWidth});
    MenuItemPreview->setChecked(shown);
    m_watch->pane()->setVisible(shown);
    m_watch->updatePreview();
}

void TFormMain::rememberPreview() {
    m_settings.previewShown = MenuItemPreview->isChecked() ? 1 : 0;
    if (!m_watch->pane()->isHidden())
        m_settings.previewWidth = m_watch->pane()->width();
}

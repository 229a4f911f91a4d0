#pragma once

#include "gui/window/SourceListView.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The main window's parts as a test finds them: by the names the window gives them.
inline SourceListView *sourceListOf(const QObject *window) {
    return window->findChild<SourceListView *>("ListView");
}

inline QComboBox *titleEditorOf(const QObject *window) {
    return window->findChild<QComboBox *>("ComboBoxBookMarkEdit");
}

inline QLineEdit *pagesEditorOf(const QObject *window) {
    return window->findChild<QLineEdit *>("EditPages");
}

inline QPushButton *buttonOf(const QObject *window, const char *name) {
    return window->findChild<QPushButton *>(name);
}

inline QAction *actionOf(const QObject *window, const QString &name) {
    return window->findChild<QAction *>(name);
}

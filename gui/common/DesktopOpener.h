#pragma once

#include <QString>

class QWidget;

// Hands a file or an address to the desktop's opener (xdg-open) and, when the opener fails,
// says so in a message box owned by owner, naming what was not shown and why. Nothing waits
// for the opener: the window goes on at once.
void openWithDesktop(const QString &pathOrUrl, QWidget *owner);

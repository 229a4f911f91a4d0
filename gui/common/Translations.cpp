#include "gui/common/Translations.h"

#include "core/platform/Folders.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translations::Translations(const QLocale &locale, const QString &folder) {
    const QString ours = folder.isEmpty() ? defaultFolder() : folder;
    // The locale's languages in the user's order: de_AT falls back to de.
    if (m_ours.load(locale, "quiresmith", "_", ours))
        m_oursInstalled = QCoreApplication::installTranslator(&m_ours);
    // Qt's texts only with ours: a window half in one language and half in another helps
    // no one.
    if (m_oursInstalled &&
        m_qt.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
}

Translations::~Translations() {
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
    if (m_oursInstalled)
        QCoreApplication::removeTranslator(&m_ours);
}

QString Translations::defaultFolder() {
    return qs::appDir() + "translations";
}

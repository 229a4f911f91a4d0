#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// The window's texts in the user's language while this object lives: our catalogue
// (quiresmith_<language>.qm in translations/ beside the program, in the build tree as
// installed) and Qt's own for its dialogs and standard buttons (qtbase_<language>.qm in
// Qt's translations folder). A language without a catalogue leaves the English texts.
class Translations {
public:
    // folder: where our catalogues lie; empty means translations/ beside the program.
    explicit Translations(const QLocale &locale = QLocale(), const QString &folder = QString());
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // True when our catalogue for the locale's language was found and installed.
    bool installed() const { return m_oursInstalled; }

    static QString defaultFolder();

private:
    QTranslator m_qt;
    QTranslator m_ours;
    bool m_qtInstalled = false;
    bool m_oursInstalled = false;
};

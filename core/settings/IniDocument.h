#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qs {

// The settings file as a document of lines. Lines the program does not know
// (comments, other keys and sections, junk) are kept as they came, in their order,
// so that rewriting the whole file loses nothing of the user's. Names are ASCII
// and matched without regard to case; values are UTF-8.
class IniDocument {
public:
    // Any bytes are accepted. CR LF, LF and CR all end a line; blanks and control
    // characters around each line, key and value are dropped; empty lines are dropped.
    static IniDocument parse(const QByteArray &bytes);

    // A missing file gives an empty document. Throws qs::Error naming the file when
    // it exists but cannot be read (a folder in its place, no right to read).
    static IniDocument load(const QString &path);

    // The whole document: CR LF line ends, "key=value" without blanks, one empty
    // line between sections.
    QByteArray serialize() const;

    // Writes serialize() to the file, replacing it whole. Throws qs::Error naming the
    // file when it cannot be written (folder missing, no right, a folder in its place).
    void save(const QString &path) const;

    bool hasSection(const QString &section) const;

    // The value of the key in the first section of that name, with one pair of
    // matching quotes (double or single) removed; empty when there is none.
    QString value(const QString &section, const QString &key) const;

    // An empty value removes the key's lines and never creates a section. Otherwise
    // the first entry of the key takes the value, or a new entry goes at the end of
    // its section, or a new section at the end of the document. Values that would
    // read back differently (blanks at the ends, or wrapped in quotes) are written in
    // double quotes. Throws qs::Error for a value holding a line break, which no
    // line of the file can carry.
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    struct Line {
        QByteArray key; // empty: not an entry, `text` is written as it is
        QByteArray value;
        QByteArray text;
    };
    struct Section {
        QByteArray name;
        QList<Line> lines;
    };

    Section *findSection(const QByteArray &name);
    const Section *findSection(const QByteArray &name) const;

    // Lines before the first section header.
    QList<Line> m_preamble;
    QList<Section> m_sections;
};

} // namespace qs

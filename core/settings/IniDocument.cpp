/*
 * Reads, changes and writes the settings as an ordered list of sections with their lines. parse
 * sorts each line into a key with its value or into plain text, and serialize writes both back in
 * order, so comments and unknown lines survive a load and save. Blank lines and the spaces around
 * an equals sign do not. Values stay in their stored form, quotes included, in memory: setValue
 * adds the quotes and value removes them. load and save throw Error on failure.
 */
#include "core/settings/IniDocument.h"

#include "core/platform/Error.h"
#include "core/platform/LineSplit.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qs {

namespace {

bool isBlankOrControl(char c) {
    // As a signed char, the bytes of non-ASCII UTF-8 text would be negative and pass for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

QByteArray trimmed(const QByteArray &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QByteArray &a, const QByteArray &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isWrappedInQuotes(const QByteArray &value) {
    // The size test keeps a lone quote from counting as both ends of a pair.
    return value.size() >= 2 && isQuote(value.front()) && value.front() == value.back();
}

// The stored form of a value, so that reading it back (trimmed, one pair of quotes
// removed) gives the same text.
QByteArray storedForm(const QByteArray &value) {
    // The value must not be empty, as its first and last bytes are read; setValue handles the
    // empty one earlier. A value that already has quotes gets a second pair: "x" is stored as
    // ""x"", and reading takes off only the outer one.
    const bool needsQuotes = isBlankOrControl(value.front()) || isBlankOrControl(value.back()) ||
                             isWrappedInQuotes(value);
    return needsQuotes ? '"' + value + '"' : value;
}

} // namespace

IniDocument IniDocument::parse(const QByteArray &bytes) {
    IniDocument doc;
    for (const QByteArray &raw : splitAtLineEnds(bytes)) {
        const QByteArray line = trimmed(raw);
        if (line.isEmpty())
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            doc.m_sections.append({trimmed(line.mid(1, line.size() - 2)), {}});
            continue;
        }
        Line entry{{}, {}, line};
        // The first equals sign divides the line, so "a=b=c" gives the key "a" and the value
        // "b=c". A line that starts with one has no key and stays text.
        const qsizetype equals = line.indexOf('=');
        // Entries count only inside a section; anything else is kept as text.
        if (!doc.m_sections.isEmpty() && !line.startsWith(';') && equals > 0) {
            entry.key = trimmed(line.left(equals));
            entry.value = trimmed(line.mid(equals + 1));
        }
        (doc.m_sections.isEmpty() ? doc.m_preamble : doc.m_sections.back().lines).append(entry);
    }
    return doc;
}

IniDocument IniDocument::load(const QString &path) {
    const QFileInfo info(path);
    // No file yet is no error: the document starts empty.
    if (!info.exists())
        return {};
    if (info.isDir())
        throw Error(QString("The settings file \"%1\" cannot be read: a folder of that name "
                            "is in its place.")
                        .arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QString("The settings file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails, so only the error state tells a short
    // read from a whole file. Going on would let a later save drop the rest.
    if (file.error() != QFileDevice::NoError)
        throw Error(
            QString("The settings file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    return parse(bytes);
}

QByteArray IniDocument::serialize() const {
    const auto render = [](const Line &line) {
        // An empty key marks a line kept as text; every other line is built anew from its key and
        // value.
        return (line.key.isEmpty() ? line.text : line.key + '=' + line.value) + "\r\n";
    };
    QByteArray out;
    for (const Line &line : m_preamble)
        out += render(line);
    for (const Section &section : m_sections) {
        if (!out.isEmpty())
            out += "\r\n";
        out += '[' + section.name + "]\r\n";
        for (const Line &line : section.lines)
            out += render(line);
    }
    return out;
}

void IniDocument::save(const QString &path) const {
    if (QFileInfo(path).isDir())
        throw Error(QString("The settings file \"%1\" cannot be written: a folder of that name "
                            "is in its place.")
                        .arg(path));
    // Written beside and then renamed over the old file, so that a failure half-way
    // leaves the previous settings whole.
    QSaveFile file(path);
    // Where no temporary file can be made in the folder, the settings file is written directly,
    // without the protection of the rename.
    file.setDirectWriteFallback(true);
    const QByteArray bytes = serialize();
    // commit does the renaming, so it comes last and only after every byte was accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QString("The settings file \"%1\" cannot be written: %2")
                        .arg(path, file.errorString()));
}

bool IniDocument::hasSection(const QString &section) const {
    return findSection(section.toUtf8()) != nullptr;
}

QString IniDocument::value(const QString &section, const QString &key) const {
    const Section *found = findSection(section.toUtf8());
    if (!found)
        return QString();
    const QByteArray name = key.toUtf8();
    for (const Line &line : found->lines) {
        // Lines kept as text are passed over, and the first line with the key wins. A missing key
        // and an empty value look the same to the caller.
        if (line.key.isEmpty() || !sameName(line.key, name))
            continue;
        const QByteArray &value = line.value;
        return QString::fromUtf8(isWrappedInQuotes(value) ? value.mid(1, value.size() - 2) : value);
    }
    return QString();
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value) {
    // parse splits at line breaks, so the rest of such a value would come back as a line of its
    // own.
    if (value.contains('\r') || value.contains('\n'))
        throw Error(QString("\"%1\" cannot be kept in the settings file as %2/%3: it holds a "
                            "line break.")
                        .arg(value, section, key));
    const QByteArray sectionName = section.toUtf8();
    const QByteArray keyName = key.toUtf8();
    Section *found = findSection(sectionName);
    // An empty value removes every line with the key, and creates no section just to leave it
    // empty.
    if (value.isEmpty()) {
        if (found)
            found->lines.removeIf([&](const Line &line) {
                return !line.key.isEmpty() && sameName(line.key, keyName);
            });
        return;
    }
    if (!found) {
        m_sections.append({sectionName, {}});
        // Taken after the append, which may move the sections in memory.
        found = &m_sections.back();
    }
    const QByteArray stored = storedForm(value.toUtf8());
    for (Line &line : found->lines) {
        if (!line.key.isEmpty() && sameName(line.key, keyName)) {
            // Only the value changes, so the line keeps its place and the spelling of its key.
            line.value = stored;
            return;
        }
    }
    found->lines.append({keyName, stored, {}});
}

IniDocument::Section *IniDocument::findSection(const QByteArray &name) {
    for (Section &section : m_sections)
        if (sameName(section.name, name))
            return &section;
    return nullptr;
}

const IniDocument::Section *IniDocument::findSection(const QByteArray &name) const {
    // The cast picks the other overload, which changes nothing; without it this one would call
    // itself without end.
    return const_cast<IniDocument *>(this)->findSection(name);
}

} // namespace qs

#include "gui/window/BookDocument.h"

#include "core/book/BookJson.h"
#include "core/platform/Error.h"
#include "gui/window/BookModel.h"

#include <QScopeGuard>
#include <QUndoStack>

BookDocument::BookDocument(QObject *parent)
    : QObject(parent), m_model(new BookModel(this)), m_undo(new QUndoStack(this)) {
    // Rows changed from outside a change (a test, a file found missing) still show.
    const auto follow = [this] {
        emitChangedUnlessRecording();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, follow);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, follow);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, follow);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(m_model, &QAbstractItemModel::dataChanged, this, follow);
}

const QList<qs::BookEntry> &BookDocument::entries() const {
    return m_model->entries();
}

qs::Book BookDocument::book() const {
    return {m_model->entries(), m_options};
}

BookState BookDocument::state() const {
    return {m_model->entries(), m_options, m_hooks.capture ? m_hooks.capture() : BookSelection{}};
}

void BookDocument::change(const QString &text, const std::function<void()> &change) {
    if (m_recording > 0) {
        change();
        return;
    }
    const BookState before = state();
    {
        ++m_recording;
        const auto done = qScopeGuard([this] { --m_recording; });
        change();
    }
    BookState after = state();
    const bool optionsChanged = after.options != before.options;
    if (!after.sameBook(before))
        m_undo->push(new BookChangeCommand(text, before, std::move(after),
                                           [this](const BookState &state) { apply(state); }));
    if (optionsChanged)
        emit this->optionsChanged();
    emit changed();
}

void BookDocument::setOptions(const QString &text, const qs::BookOptions &options) {
    change(text, [&] {
        const QString output = m_options.output;
        m_options = options;
        m_options.output = output;
    });
    // A change that changed nothing still leaves the menus as the book has it.
    emit optionsChanged();
}

void BookDocument::adoptOptions(const qs::BookOptions &options) {
    m_options = options;
    emit optionsChanged();
    emit changed();
}

void BookDocument::setOutput(const QString &output) {
    m_options.output = output;
    emit changed();
}

// Puts the book back as a state had it: rows, options and selection.
void BookDocument::apply(const BookState &state) {
    emit aboutToRestore();
    {
        ++m_recording;
        const auto done = qScopeGuard([this] { --m_recording; });
        if (state.entries != m_model->entries())
            m_model->setEntries(state.entries);
        const QString output = m_options.output;
        m_options = state.options;
        m_options.output = output;
    }
    emit optionsChanged();
    if (m_hooks.restore)
        m_hooks.restore(state.selection);
    emit changed();
}

// An untitled list with rows is work no file holds yet.
bool BookDocument::isModified() const {
    if (m_path.isEmpty())
        return !entries().isEmpty();
    return book() != m_saved;
}

void BookDocument::newBook() {
    {
        ++m_recording;
        const auto done = qScopeGuard([this] { --m_recording; });
        m_model->setEntries({});
        m_options.contents = qs::ContentsOptions();
        m_options.output.clear();
        m_options.properties = {};
        m_options.pageLabels.reset();
        // Page numbers and Bates prefixes belong to one book, as its contents page does.
        m_options.stamp = {};
    }
    markSaved(QString());
    resetUndo();
    emit optionsChanged();
    emit changed();
}

void BookDocument::load(const QString &path) {
    show(qs::readBookFile(path));
    markSaved(path);
    resetUndo();
    emit optionsChanged();
    emit changed();
}

void BookDocument::restore(const qs::Book &book, const QString &path) {
    show(book);
    m_path = path;
    try {
        m_saved = path.isEmpty() ? book : qs::readBookFile(path);
    } catch (const qs::Error &) {
        m_saved = qs::Book(); // the file is gone or unreadable: all of it is unsaved
    }
    resetUndo();
    emit optionsChanged();
    emit changed();
}

// The book's rows and options; what a book leaves open (assembler, page mode) stays.
void BookDocument::show(const qs::Book &loaded) {
    {
        ++m_recording;
        const auto done = qScopeGuard([this] { --m_recording; });
        m_model->setEntries(loaded.entries);
        qs::BookOptions options = loaded.options;
        if (options.assembler == qs::Assembler::None)
            options.assembler = m_options.assembler;
        if (options.pageMode == qs::PageMode::Default)
            options.pageMode = m_options.pageMode;
        m_options = options;
    }
}

void BookDocument::save(const QString &path) {
    qs::writeBookFile(book(), path);
    markSaved(path);
}

void BookDocument::markSaved(const QString &path) {
    m_path = path;
    m_saved = book();
    emit changed();
}

// A book opened or begun afresh starts with nothing to undo.
void BookDocument::resetUndo() {
    m_undo->clear();
}

void BookDocument::emitChangedUnlessRecording() {
    if (m_recording == 0)
        emit changed();
}

#pragma once

#include <QObject>
#include <QRect>

class BookDocument;
class ListSelection;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;
class SourceListView;

namespace qs {
class Prompts;
}

// The list's in-place editors: a combo box over the "Bookmark title" cell and a line over
// the "Pages" cell of the row that was clicked a second time. They lie above the list and
// write through the book's changes.
class CellEditors : public QObject {
    Q_OBJECT
public:
    // The editors are made as children of the parent, which holds the list.
    CellEditors(BookDocument &document, ListSelection &rows, SourceListView *list, QWidget *parent,
                qs::Prompts &prompts);
    ~CellEditors() override;

    // Stores the title editor's text when it is open, as leaving it does: a list command
    // that comes first (a key, a menu item) acts on the stored title.
    void storeOpenTitle();
    // Opens the title editor on the row.
    void editTitle(int row);
    // Opens the pages editor on the row, unless it is a heading, which has no pages.
    void editPages(int row);
    // Hides the title editor and forgets its row: the rows are about to change.
    void closeTitleEditor();
    // Forgets the row the last click was on, so the next click opens no editor.
    void forgetRow() { FEditRow = kNoRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ListViewMouseUp(const QPoint &pos);
    QRect titleCellRect(int row) const;
    void openTitleEditor(int row);
    void placeTitleEditor(int row);
    void followCell();
    void setTitle(int row, const QString &title);
    void ComboBoxBookMarkEditExit();
    void storeEditedTitle();
    bool isInTitleEditor(const QWidget *widget) const;
    void editorFocusChanged(QWidget *old, QWidget *now);
    bool titleEditorKey(QKeyEvent *event);

    QRect pagesCellRect(int row) const;
    void openPagesEditor(int row);
    // Takes the typed ranges when they parse; else says what is wrong and keeps the old.
    void pagesEditorExit();
    bool pagesEditorKey(QKeyEvent *event);

    BookDocument &m_document;
    ListSelection &m_rows;
    SourceListView *m_list;
    qs::Prompts &m_prompts;
    QComboBox *ComboBoxBookMarkEdit = nullptr;
    QLineEdit *EditPages = nullptr;
    QMetaObject::Connection m_focusWatch;

    // The row the title editor edits: the current row at the last mouse-up on the list.
    static constexpr int kNoRow = -2;
    int FEditRow = kNoRow;
    int FPagesRow = -1;
    // The editor's chosen entry: -1 none (typed text), 0 "<Same as Fille Name>", 1 "<None>".
    int FEditorEntry = -1;
};

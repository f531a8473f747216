#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

#include <QTextCharFormat>
#include <QTextEdit>

namespace Tavlon {

class GridMemoEditorRepositoryPrivate;

// Settings of a multi-line text column, edited in a QTextEdit and painted
// word-wrapped while not editing. The value is plain text unless isHtml().
// Centred both ways unless the column says otherwise. Every setter notifies
// the editors on every call, changed or not.
class TVL_EXPORT GridMemoEditorRepository : public GridEditorRepositoryBase
{
    Q_OBJECT

public:
    explicit GridMemoEditorRepository(GridViewBase *view);
    ~GridMemoEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;
    // The height a cell of the width needs to paint every line of the value's
    // text, wrapped, in the grid's font.
    int heightHint(int width, const QVariant &value) const override;

    QTextCharFormat currentCharFormat() const;
    void setCurrentCharFormat(const QTextCharFormat &format);
    QTextEdit::AutoFormatting autoFormatting() const;
    void setAutoFormatting(QTextEdit::AutoFormatting features);
    bool tabChangesFocus() const;
    void setTabChangesFocus(bool changesFocus);
    QString documentTitle() const;
    void setDocumentTitle(const QString &title);
    bool isUndoRedoEnabled() const;
    void setUndoRedoEnabled(bool enabled);
    // A QTextEdit::LineWrapMode; WidgetWidth by default.
    int lineWrapMode() const;
    void setLineWrapMode(int mode);
    int lineWrapColumnOrWidth() const;
    void setLineWrapColumnOrWidth(int width);
    // A QTextOption::WrapMode; WrapAtWordBoundaryOrAnywhere by default.
    int wordWrapMode() const;
    void setWordWrapMode(int mode);
    bool overwriteMode() const;
    void setOverwriteMode(bool overwrite);
    // In pixels; -1, the default, stands for Qt's own tab stop of 80.
    int tabStopWidth() const;
    void setTabStopWidth(int width);
    int cursorWidth() const;
    void setCursorWidth(int width);
    bool acceptRichText() const;
    void setAcceptRichText(bool accept);
    // The value is HTML: loaded as rich text and read back as HTML.
    bool isHtml() const;
    void setHtml(bool html);

    // Copies the text-edit settings to any text edit, each only where it differs.
    void applyToTextEdit(QTextEdit *edit) const;

protected:
    GridMemoEditorRepository(GridMemoEditorRepositoryPrivate &dd, GridViewBase *view);

private:
    Q_DECLARE_PRIVATE(GridMemoEditorRepository)
};

} // namespace Tavlon

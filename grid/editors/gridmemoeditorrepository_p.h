#pragma once

// Not installed: the memo repository's settings.

#include "grideditorrepositorybase_p.h"
#include "gridmemoeditorrepository.h"
#include "tvlexport.h"

#include <QTextCharFormat>
#include <QTextEdit>
#include <QTextOption>

namespace Tavlon {

// The space a memo cell keeps free around its text on every side.
constexpr int MemoTextInset = 2;

class TVL_EXPORT GridMemoEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridMemoEditorRepository)

public:
    GridMemoEditorRepositoryPrivate();
    ~GridMemoEditorRepositoryPrivate() override;

    QTextCharFormat currentCharFormat;
    QTextEdit::AutoFormatting autoFormatting = QTextEdit::AutoNone;
    bool tabChangesFocus = false;
    QString documentTitle;
    bool undoRedoEnabled = true;
    int lineWrapMode = QTextEdit::WidgetWidth;
    int lineWrapColumnOrWidth = 0;
    int wordWrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
    bool overwriteMode = false;
    int tabStopWidth = -1;
    int cursorWidth = 1;
    bool acceptRichText = true;
    bool html = false;
};

} // namespace Tavlon

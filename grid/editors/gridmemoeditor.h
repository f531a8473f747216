#pragma once

#include "grideditor.h"
#include "tvlexport.h"

#include <QTextEdit>

namespace Tavlon {

class GridMemoEditorRepository;

// Edits multi-line text in a QTextEdit. While not editing it embeds no
// widget and paints the text word-wrapped, as many whole lines as fit.
class TVL_EXPORT GridMemoEditor : public GridEditor
{
    Q_OBJECT

public:
    GridMemoEditor(GridMemoEditorRepository *repository, GridEditorSite *site);

    // Null: the editor paints the value.
    QWidget *viewWidget() const override;
    // Paints the text wrapped inside a 2-pixel inset; a text taller than the
    // cell shows the whole lines that fit, from the top.
    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    // The text never shows as a tool tip.
    void mouseOverEvent(const QPoint &point) override;
    // The document as HTML when the repository's value is HTML, else its plain text.
    QVariant editValue() const override;
    void applyRepository() override;

protected:
    QWidget *createWidget() override;
    // Loads every time; as plain text unless the value is HTML, so markup in
    // a plain value stays text.
    void loadValue(const QVariant &value, bool created) override;

private slots:
    void textChanged();

private:
    QTextEdit *textEdit() const { return static_cast<QTextEdit *>(widget()); }
    bool isHtml() const;

    bool m_applying = false;
};

} // namespace Tavlon

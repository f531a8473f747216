#pragma once

#include "grideditor.h"
#include "tvlexport.h"

#include <QLineEdit>

namespace Tavlon {

class GridStringEditorRepository;

// Edits a value as one line of text in a QLineEdit. While not editing it
// paints the value, masked when the repository's echo mode is not Normal.
class TVL_EXPORT GridStringEditor : public GridEditor
{
    Q_OBJECT

public:
    GridStringEditor(GridStringEditorRepository *repository, GridEditorSite *site);

    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    void mouseOverEvent(const QPoint &point) override;
    // The text, as a string.
    QVariant editValue() const override;
    void applyRepository() override;

protected:
    QWidget *createWidget() override;
    // Loads only a text that differs from the line edit's, so the user's
    // cursor and selection survive a reload of the same value.
    void loadValue(const QVariant &value, bool created) override;

private:
    QLineEdit *lineEdit() const { return static_cast<QLineEdit *>(widget()); }
    int echoMode() const;
};

} // namespace Tavlon

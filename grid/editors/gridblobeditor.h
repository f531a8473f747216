#pragma once

#include "grideditor.h"
#include "tvlexport.h"

namespace Tavlon {

class GridBlobEditorRepository;
class TextComboBox;

// Edits a long text in the popup of a TextComboBox (Ok and Cancel). A cell
// shows only the repository's icon, never the text.
class TVL_EXPORT GridBlobEditor : public GridEditor
{
    Q_OBJECT

public:
    GridBlobEditor(GridBlobEditorRepository *repository, GridEditorSite *site);

    // The icon, centred in geometry(), greyed when the cell is disabled.
    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    // The combo box's text, HTML or plain by its flag.
    QVariant editValue() const override;
    void applyRepository() override;

    TextComboBox *comboBox() const;

protected:
    QWidget *createWidget() override;
    void loadValue(const QVariant &value, bool created) override;

private slots:
    void textChanged();
};

} // namespace Tavlon

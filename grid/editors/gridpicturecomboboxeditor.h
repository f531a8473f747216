#pragma once

#include "grideditor.h"
#include "tvlexport.h"

namespace Tavlon {

class GridPictureComboBoxEditorRepository;
class PictureComboBox;

// Edits a cell's picture in the popup of a PictureComboBox (Ok and Cancel).
// A cell shows only the repository's icon, never the picture; the picture is
// committed in the form the value had.
class TVL_EXPORT GridPictureComboBoxEditor : public GridEditor
{
    Q_OBJECT

public:
    GridPictureComboBoxEditor(GridPictureComboBoxEditorRepository *repository, GridEditorSite *site);
    ~GridPictureComboBoxEditor() override;

    // The icon, centred in geometry(), greyed when the cell is disabled.
    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    // The display value is neither kept nor painted.
    void setValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyRepository() override;

    PictureComboBox *comboBox() const;

protected:
    QWidget *createWidget() override;
    void loadValue(const QVariant &value, bool created) override;

private slots:
    void pictureChanged();

private:
    int m_valueType = 0;
};

} // namespace Tavlon

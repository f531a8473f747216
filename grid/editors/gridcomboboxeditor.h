#pragma once

#include "grideditor.h"
#include "tvlexport.h"

#include <QComboBox>

namespace Tavlon {

class GridComboBoxEditorRepository;

// Edits a cell in a QComboBox. A string list, a variant list or a map (its
// keys in order, each with the picture of its value as icon) fills the box
// and the edited value is the picked entry's index; a number in a lookup
// column (relation mode 1) selects the row of the relation model with that
// key, and the edited value is the picked row's key. While not editing it
// paints the value's text with the cell's icon.
class TVL_EXPORT GridComboBoxEditor : public GridEditor
{
    Q_OBJECT

public:
    GridComboBoxEditor(GridComboBoxEditorRepository *repository, GridEditorSite *site);

    // Null while not editing.
    QComboBox *comboBox() const { return static_cast<QComboBox *>(widget()); }

    // Over the whole cell, placed by the repository's icon appearance.
    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    // The picked row's key in a lookup column, otherwise the current index;
    // the int -1 without a widget.
    QVariant editValue() const override;
    void applyRepository() override;

protected:
    QWidget *createWidget() override;
    // Fills the box from a list or map value, or selects the key's row of the
    // relation model; any other value leaves the box as it is.
    void loadValue(const QVariant &value, bool created) override;

private slots:
    // Only the first change of an edit repaints the whole view.
    void currentIndexChanged(int index);

private:
    // The binding's relation model when the column is a lookup column.
    QAbstractItemModel *lookupModel() const;
    void showRelationModel(QAbstractItemModel *relation, const QVariant &key);
    // A box that showed the relation model gets a model of its own, so that
    // clearing it leaves the application's rows alone.
    void ensureOwnModel();
};

} // namespace Tavlon

#pragma once

#include "grideditor.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableEditorRepository;
class TableComboBox;

// Edits a cell of a column bound to a relation model in the drop-down table
// of a TableComboBox, by the binding's relation mode (ModelDataBinding::RelationMode):
// - LookupRelation: every relation row is listed; the record focused when
//   the popup closes gives the cell its key. Ok and Cancel.
// - DetailRelation: only the relation rows whose key is the cell's value,
//   with a new-item row at the top that fills the key in; the cell keeps its
//   value. Close only.
// Without a relation model the popup shows no view and the editor keeps nothing.
class TVL_EXPORT GridTableEditor : public GridEditor
{
    Q_OBJECT

public:
    GridTableEditor(GridTableEditorRepository *repository, GridEditorSite *site);
    ~GridTableEditor() override;

    // The icon, centred in geometry(), greyed when the cell is disabled.
    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    // Lookup: the key of the focused record; detail rows: the loaded value;
    // otherwise invalid.
    QVariant editValue() const override;
    // Later changes of the repository do not reach a live box.
    void applyRepository() override;

    // Focuses the record of the key (lookup) or shows the key's rows (detail
    // rows) in the existing popup.
    void setWidgetValue(const QVariant &value);

    TableComboBox *comboBox() const;

protected:
    QWidget *createWidget() override;
    void loadValue(const QVariant &value, bool created) override;

private slots:
    void focusChanged();

private:
    // The binding's relation mode when it has a relation model, else 0.
    int relationMode() const;

    QVariant m_keptValue;
};

} // namespace Tavlon

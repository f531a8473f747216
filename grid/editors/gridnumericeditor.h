#pragma once

#include "grideditor.h"
#include "tvlexport.h"

#include <QDoubleSpinBox>

namespace Tavlon {

class GridNumericEditorRepository;

// Edits a number in a QDoubleSpinBox; paints the value as text while not editing.
class TVL_EXPORT GridNumericEditor : public GridEditor
{
    Q_OBJECT

public:
    GridNumericEditor(GridNumericEditorRepository *repository, GridEditorSite *site);

    // Always a double, whatever the model holds.
    QVariant editValue() const override;
    void applyRepository() override;

protected:
    QWidget *createWidget() override;
    // The spin box clamps the value to its range and rounds it to its decimals.
    void loadValue(const QVariant &value, bool created) override;

private:
    QDoubleSpinBox *spinBox() const { return static_cast<QDoubleSpinBox *>(widget()); }
    void boxValueChanged(double value);

    double m_loadedValue = 0; // as the box holds it, clamped and rounded
};

} // namespace Tavlon

#pragma once

#include "grideditor.h"

#include <QDoubleSpinBox>
#include <QPointer>

namespace Tavlon {

class GridNumericEditorRepository;

// Edits a number in a QDoubleSpinBox; paints the value as text while not editing.
class GridNumericEditor : public GridEditor
{
    Q_OBJECT

public:
    GridNumericEditor(GridNumericEditorRepository *repository, GridEditorSite *site);
    ~GridNumericEditor() override;

    QWidget *viewWidget() const override;
    QWidget *editWidget() const override;
    // Always a double, whatever the model holds.
    QVariant editValue() const override;
    // The spin box clamps the value to its range and rounds it to its decimals.
    void setEditValue(const QVariant &value, bool modified) override;
    void destroyWidget() override;
    bool hasWidget() const override;
    bool isModified() const override;
    void applyRepository() override;

private slots:
    void valueChanged(double d);

private:
    QPointer<QDoubleSpinBox> m_spinBox; // owned; made on first edit
    bool m_modified = false;
};

} // namespace Tavlon

#pragma once

#include "tvlexport.h"

#include <QVariant>

namespace Tavlon {

class GridEditorRepositoryBase;
class GridViewBase;
class ModelDataBinding;

// The editor type a table column stores (GridTableColumn::editorType()).
// Stored layouts and callers rely on the numbers; any other number is
// served as StringEditorType.
enum GridEditorType {
    AutomaticEditorType = 0, // chosen by the first row's value
    StringEditorType = 1,
    MemoEditorType = 2,
    BlobEditorType = 3,
    NumericEditorType = 4,
    CheckBoxEditorType = 5,
    ComboBoxEditorType = 6,
    TableEditorType = 7,
    DateTimeEditorType = 8,
    TimeEditorType = 9,
    DateEditorType = 10,
    PictureEditorType = 11,
    PictureComboBoxEditorType = 12,
    DelegateAdapterEditorType = 13
};

// What a column gets for an editor type: the repository kind and the
// summary kinds its footer offers. The one place that knows the concrete
// editors; a view asks it and includes no editor of its own.
class TVL_EXPORT GridEditorChoice
{
public:
    // The choice for an explicit type; AutomaticEditorType needs forValue().
    static GridEditorChoice forType(int editorType);
    // The automatic choice by the QVariant type of the column's first value.
    static GridEditorChoice forValue(const QVariant &firstValue);

    GridEditorType editorType() const { return m_editorType; }
    // Bit set of ModelDataBinding::summaryTypes(); -1 keeps the binding's.
    int summaryTypes() const { return m_summaryTypes; }

    // A new repository of the chosen kind for the view (the caller owns it),
    // with the binding's summary kinds set and both fitted to the first
    // row's item flags. Enabled, editable and alignment are the caller's.
    GridEditorRepositoryBase *createRepository(
        GridViewBase *view, ModelDataBinding *binding, Qt::ItemFlags flags) const;

private:
    GridEditorChoice(GridEditorType editorType, int summaryTypes);

    GridEditorType m_editorType;
    int m_summaryTypes;
};

} // namespace Tavlon

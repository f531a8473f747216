#pragma once

#include "baseeventargs.h"
#include "tvlexport.h"

namespace Tavlon {

class GridColumnBase;
class GridEditor;
class ModelDataBinding;

// Raised when a cell editor is created, destroyed, starts or stops editing.
class TVL_EXPORT EditorEventArgs : public BaseEventArgs
{
public:
    EditorEventArgs(GridColumnBase *column, GridEditor *editor);
    ~EditorEventArgs() override;

    GridColumnBase *column() const { return m_column; }
    GridEditor *editor() const { return m_editor; }
    // The column's binding; null without a column.
    ModelDataBinding *dataBinding() const;

private:
    GridColumnBase *m_column; // not owned
    GridEditor *m_editor; // not owned
};

} // namespace Tavlon

/*
 * Holds the column and editor of a notification; the binding is asked of the column at each call,
 * not stored.
 */
#include "editoreventargs.h"

#include "gridcolumnbase.h"

namespace Tavlon {

EditorEventArgs::EditorEventArgs(GridColumnBase *column, GridEditor *editor)
    : m_column(column)
    , m_editor(editor)
{
}

EditorEventArgs::~EditorEventArgs() = default;

ModelDataBinding *EditorEventArgs::dataBinding() const
{
    return m_column ? m_column->dataBinding() : nullptr;
}

} // namespace Tavlon

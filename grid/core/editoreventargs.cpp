#include "editoreventargs.h"

namespace Tavlon {

EditorEventArgs::EditorEventArgs(GridColumnBase *column, GridEditor *editor)
    : m_column(column)
    , m_editor(editor)
{
}

EditorEventArgs::~EditorEventArgs() = default;

} // namespace Tavlon

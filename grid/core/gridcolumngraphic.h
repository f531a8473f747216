#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridColumnBase;

// A column's section in the header; made 65 pixels wide and one header row
// high, until the header lays it out.
class TVL_EXPORT GridColumnGraphic : public GridGraphicPrimitive
{
    Q_OBJECT

public:
    explicit GridColumnGraphic(GridColumnBase *column);

    GridColumnBase *column() const { return m_column; }
    // The in-header editor, if the section has one.
    virtual GridGraphicPrimitive *editorGraphic() const { return nullptr; }

private:
    GridColumnBase *m_column; // not owned
};

} // namespace Tavlon

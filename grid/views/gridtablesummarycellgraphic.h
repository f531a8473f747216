#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableView;
class ModelDataBinding;

// One summary cell of a footer or group footer, laid out under its column's
// header section.
class TVL_EXPORT GridTableSummaryCellGraphic : public GridGraphicPrimitive
{
public:
    GridTableSummaryCellGraphic(GridTableView *view, GridGraphicPrimitive *parent, ModelDataBinding *binding);
    ~GridTableSummaryCellGraphic() override;

    GridTableView *view() const { return m_view; }
    ModelDataBinding *dataBinding() const { return m_binding; }
    void setDataBinding(ModelDataBinding *binding) { m_binding = binding; }
    // The text is made again at the next paint.
    bool isTextDirty() const { return m_textDirty; }
    void markTextDirty() { m_textDirty = true; }

private:
    GridTableView *m_view; // not owned
    ModelDataBinding *m_binding; // not owned; the column's
    bool m_textDirty = true;
};

} // namespace Tavlon

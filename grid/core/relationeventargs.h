#pragma once

#include "baseeventargs.h"
#include "tvlexport.h"

namespace Tavlon {

class GridModelController;
class ModelDataBinding;

// Raised when a column's binding needs its relation (lookup) model; the
// handler sets the model on the binding.
class TVL_EXPORT RelationEventArgs : public BaseEventArgs
{
public:
    RelationEventArgs(GridModelController *controller, ModelDataBinding *binding);
    ~RelationEventArgs() override;

    GridModelController *controller() const { return m_controller; }
    ModelDataBinding *binding() const { return m_binding; }

private:
    GridModelController *m_controller; // not owned
    ModelDataBinding *m_binding; // not owned
};

} // namespace Tavlon

#pragma once

#include "tvlexport.h"

namespace Tavlon {

class ModelGroup;
class RelationEventArgs;

// How the data controller reaches its view without knowing the view's class.
// The controller owns its notifier and deletes it through this interface.
class TVL_EXPORT NotifyHelper
{
public:
    virtual ~NotifyHelper();

    virtual void relationConnecting(RelationEventArgs *args) = 0;
    // allow starts true; leaving it false refuses the change.
    virtual void groupExpanding(ModelGroup *group, bool &allow) = 0;
    virtual void groupExpanded(ModelGroup *group) = 0;
    virtual void groupCollapsing(ModelGroup *group, bool &allow) = 0;
    virtual void groupCollapsed(ModelGroup *group) = 0;
};

} // namespace Tavlon

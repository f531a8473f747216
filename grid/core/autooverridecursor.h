#pragma once

#include "tvlexport.h"

// Shows the wait cursor as the application's override cursor for the life of
// the guard. Guards nest as Qt's override cursor does; each restores once.
class TVL_EXPORT AutoOverrideCursor
{
public:
    AutoOverrideCursor();
    virtual ~AutoOverrideCursor();

    AutoOverrideCursor(const AutoOverrideCursor &) = delete;
    AutoOverrideCursor &operator=(const AutoOverrideCursor &) = delete;
};

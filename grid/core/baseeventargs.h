#pragma once

#include "tvlexport.h"

#include <QObject>

namespace Tavlon {

// Base of the arguments passed with the views' notifications. An arguments
// object lives on the raiser's stack for one emission; a handler may change
// it but must not keep it.
class TVL_EXPORT BaseEventArgs : public QObject
{
public:
    BaseEventArgs();
    ~BaseEventArgs() override;
};

} // namespace Tavlon

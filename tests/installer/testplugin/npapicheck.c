/* The API headers are C headers: compiled here as C, with the plug-in. */
#include "npfunctions.h"

int tvlTestPluginTableSizes(void);

int tvlTestPluginTableSizes(void)
{
    return (int)(sizeof(NPPluginFuncs) + sizeof(NPNetscapeFuncs));
}

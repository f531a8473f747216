// Names a cell graphic, one of the library's own classes: its header is not installed.
#include <gridtablecellgraphic.h>

int main()
{
    return 0;
}

#include "ui/editor/ProductAddresses.h"

// Only this file sees the settings, so changing one rebuilds only it.
#ifndef VORLEN_LINK_URL
#define VORLEN_LINK_URL ""
#endif
#ifndef VORLEN_HELP_URL
#define VORLEN_HELP_URL ""
#endif
#ifndef VORLEN_UPDATE_URL
#define VORLEN_UPDATE_URL ""
#endif

ProductAddresses ProductAddresses::ofThisBuild()
{
    return { VORLEN_LINK_URL, VORLEN_HELP_URL, VORLEN_UPDATE_URL };
}

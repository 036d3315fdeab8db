#include "TemporaryHome.h"

// The browser's tests create processors, which open the per-user settings
// below the home folder; this test process keeps them out of the real one.
static const auto testHome = useTemporaryHome();

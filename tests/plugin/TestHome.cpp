#include "TemporaryHome.h"

// Every processor opens the per-user settings file below the home folder;
// this test process keeps it out of the real one.
static const auto testHome = useTemporaryHome();

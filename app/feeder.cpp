// The one application object and the program's state, both alive for the whole process.
#include "app/feeder_app.h"

namespace {
FeederState g_feederState;
}  // namespace

CFeederApp theApp(g_feederState);

#pragma once

#include "platform/Dialogs.h"
#include "platform/Screens.h"
#include "platform/Sounds.h"

// The accessors of the services whose Qt implementations are widgets (or
// need the widget application): the service in force, the Qt one made at
// first use or the fake a test put in place (platform::Overrides, in
// platform/Services.h). User-interface thread only. Code that calls them
// links qv_platform_widgets; windowless code cannot reach them.
namespace platform {

Dialogs &dialogs();
Sounds &sounds();
Screens &screens();

} // namespace platform

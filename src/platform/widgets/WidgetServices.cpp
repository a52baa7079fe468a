// The accessors of the services whose Qt implementations are widgets (or
// need the widget application): dialogs, sounds with the beep, screens.
#include "platform/widgets/WidgetServices.h"

#include "platform/ServiceResolve.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/QtScreens.h"
#include "platform/widgets/QtSounds.h"

namespace platform {

Dialogs &dialogs() {
  return detail::resolve<Dialogs, QtDialogs>(detail::currentOverrides().dialogs);
}
Sounds &sounds() {
  return detail::resolve<Sounds, QtSounds>(detail::currentOverrides().sounds);
}
Screens &screens() {
  return detail::resolve<Screens, QtScreens>(detail::currentOverrides().screens);
}

} // namespace platform

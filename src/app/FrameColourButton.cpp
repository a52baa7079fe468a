/*
 * Decides what a press on a frame-colour button gives, from the modifier keys held and the colour
 * text the caller's picker returns.
 */
#include "app/FrameColourButton.h"

#include "platform/Services.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "util/WinModalColor.h"

std::optional<QColor> FrameColourPressed(const QColor &current, const std::function<QString()> &pick) {
  platform::KeyState &k = platform::keys();
  // Tested before Shift, so with both held the code is shown and the colour stays.
  if (k.altOrSuper()) {
    Fncts::MyDialogBox(Localisation::Txt_CodeCoul() + Fncts::ColConvEcrire(current), QString(), Localisation::Btn_Ok(),
                       QString(), QString(), 0, nullptr, true);
    return std::nullopt;
  }
  if (k.shift())
    return kDefaultFrameColour;
  const QString picked = pick();
  if (picked.isEmpty())
    return std::nullopt;
  // Text that cannot be read as a colour leaves the current one, like a cancelled picker.
  std::optional<QColor> chosen = WinModalColor::ColorFromValueText(picked);
  if (!chosen)
    return std::nullopt;
  if (chosen->alpha() != 255) {
    Fncts::InternalError(QStringLiteral("Error ! Please contact the authors, PushButtSelColText\n"
                                        "Can't select a color with transparency."));
    chosen->setAlpha(255);
  }
  return chosen;
}

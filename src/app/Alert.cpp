/*
 * Beeps before opening the box; the two empty captions leave OK as its only button.
 */
#include "app/Alert.h"

#include "text/Localisation.h"
#include "util/Fncts.h"

void BeepAlert(const QString &message, const QString &explanation, QWidget *parent, int16_t icon) {
  Fncts::BeepNbT(1);
  Fncts::MyDialogBox(message, explanation, Localisation::Btn_Ok(), QString(), QString(), icon, parent, true);
}

// The modal message box: a text, an OK button alone, an icon by style value.
#pragma once

#include <QString>

#include "shared/constants.h"

class QWidget;

namespace vorla::platform {

// The styles (shared/constants.h).
using vorla::kMbCritical;
using vorla::kMbExclamation;
using vorla::kMbInformation;

// The application's title, used when a message box has none of its own.
QString AppTitle();

// Shows the box modally and returns when the player has pressed OK or closed
// it. style 16 critical, 48 exclamation, 64 information, anything else no
// icon. An empty title means the application's title. The box is owned by
// parent, or else by the active window; it reads in the game's face and
// carries the program icon (both set at start-up).
void MsgBox(const QString& text, int style = 0, const QString& title = QString(),
            QWidget* parent = nullptr);

}  // namespace vorla::platform

#pragma once

#include "ui/kit/action_guard.h"

class QString;
class QTimer;

// The one way a password or user name reaches the system clipboard, and the one timer that
// empties it again: every copy of a secret, from any window, is cleared by the same rule.
namespace ui::clipboard {

// Puts a secret text on the system clipboard, marked as above. When the settings ask for it
// (and when they could not be read, so that an error never leaves a secret behind) the clear
// timer starts; a copy while it runs counts the time afresh. Settings that could not be read are
// told through `tell`.
void copy_secret(const QString& text, const ErrorDisplay& tell = {});

// The pending clear: single-shot; when it fires it empties the clipboard, whatever it holds by
// then. Stopped means nothing is pending.
QTimer* clear_timer();

// Empties the system clipboard, whatever it holds; nothing is left pending.
void clear();

// Empties the system clipboard only while it still holds the last secret put there by
// copy_secret (not something copied since, by this program or another), and drops the pending
// clear either way. True when it emptied the clipboard.
bool clear_own_secret();

} // namespace ui::clipboard

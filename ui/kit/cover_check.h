#pragma once

#include <functional>

class QWidget;

namespace ui {

// Whether windows shown above it hide the whole of `window`. Only X11 is asked (without a
// compositor the X server reports a translucent window as visible however it is covered); on
// other systems a covered window is reported to Qt as not exposed, and this answers false.
bool covered_by_other_windows(const QWidget* window);

// Stands in for the question to the window system (tests).
void set_cover_check(std::function<bool(const QWidget*)> check);

} // namespace ui

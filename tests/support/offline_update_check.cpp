// Linked into every test program that builds windows: the main window's update check is pointed
// nowhere before any test runs, so no test can reach the release site. A test that exercises the
// check points it at its own local server.
#include "app/update_check.h"

namespace {
const bool offline = [] {
    app::update::set_feed_url(QUrl());
    return true;
}();
} // namespace

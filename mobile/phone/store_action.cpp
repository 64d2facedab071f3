/*
 * Turns a store error into a report and a false return, so that callers can branch on a bool.
 */
#include "phone/store_action.h"

#include "core/error_report.h"
#include "core/store_error.h"

#include <QLabel>

namespace phone {

// Only core::StoreError is caught; any other exception passes on to the caller. `status` may be
// null.
bool run_store_action(const std::function<void()>& action, QLabel* status) {
    try {
        action();
        return true;
    } catch (const core::StoreError& error) {
        core::report_error(error.message());
        if (status != nullptr)
            status->setText(QStringLiteral("Error: ") + error.message().left(60));
        return false;
    }
}

} // namespace phone

#include "phone/store_action.h"

#include "core/store_error.h"

#include <QLabel>
#include <cstdio>

namespace phone {

bool run_store_action(const std::function<void()>& action, QLabel* status) {
    try {
        action();
        return true;
    } catch (const core::StoreError& error) {
        std::fprintf(stderr, "QuillVane: %s\n", error.message().toLocal8Bit().constData());
        if (status != nullptr)
            status->setText(QStringLiteral("Error: ") + error.message().left(60));
        return false;
    }
}

} // namespace phone

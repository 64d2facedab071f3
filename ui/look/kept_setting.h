#pragma once

#include "core/error_report.h"
#include "core/store_error.h"

#include <utility>

namespace ui {

// A setting a window reads again and again (the theme, the auto-lock minutes). A reading that fails
// leaves the value read last (or the default) in place and is reported once on standard error, not
// at every look, until a reading succeeds again. It never throws.
template <typename T> class KeptSetting {
public:
    explicit KeptSetting(T fallback) : _value(std::move(fallback)) {}

    template <typename Read> const T& refresh(Read&& read) {
        try {
            _value = std::forward<Read>(read)();
            _reported = false;
        } catch (const core::StoreError& error) {
            if (!_reported)
                core::report_error(error.message());
            _reported = true;
        }
        return _value;
    }

    const T& value() const { return _value; }

private:
    T _value;
    bool _reported = false;
};

} // namespace ui

#pragma once

#include "core/crypto.h"

#include <QByteArray>
#include <memory>
#include <stdexcept>

namespace testing_support {

// Random bytes written down in advance, handed out in order. Running out throws, so code that
// draws more than the test planned fails at once instead of drawing zeros for ever.
class FixedRandom {
public:
    explicit FixedRandom(QByteArray bytes) : _state(std::make_shared<State>(State{std::move(bytes), 0})) {}

    core::crypto::RandomSource source() const {
        return [state = _state](int count) {
            if (state->used + count > state->bytes.size())
                throw std::runtime_error("the fixed random bytes ran out");
            const QByteArray out = state->bytes.mid(state->used, count);
            state->used += count;
            return out;
        };
    }

    qsizetype unused() const { return _state->bytes.size() - _state->used; }

private:
    struct State {
        QByteArray bytes;
        qsizetype used;
    };
    std::shared_ptr<State> _state;
};

} // namespace testing_support

/*
 * Computes the vertical place of each header, row and empty text without creating widgets. rebuild
 * lists the slots from top to bottom, and range then finds those that touch a visible stretch. The
 * slots must stay in ascending order, since range searches by halving.
 */
#include "ui/list/list_layout.h"

#include <algorithm>

namespace ui::list {

void ListLayout::_add(Slot::Kind kind, int group, int member, int entry, int height) {
    const int top = _items.empty() ? TOP_MARGIN : _items.back().top + _items.back().height + SPACING;
    _items.push_back({kind, group, member, entry, top, height});
}

// `expanded` needs one element per group of the model, as it is indexed by group number.
void ListLayout::rebuild(const VaultListModel& model, const std::vector<char>& expanded, int empty_height) {
    _items.clear();
    if (model.searching()) {
        const std::vector<int>& matches = model.matches();
        _items.reserve(matches.size() + 1);
        // Search results belong to no group here, so their group is -1 and member is the position
        // among the matches.
        for (int m = 0; m < static_cast<int>(matches.size()); ++m)
            _add(Slot::Row, -1, m, matches[static_cast<std::size_t>(m)], ROW_HEIGHT);
    } else {
        for (int g = 0; g < static_cast<int>(model.groups().size()); ++g) {
            _add(Slot::Header, g, -1, -1, HEADER_HEIGHT);
            if (!expanded[static_cast<std::size_t>(g)])
                continue;
            const std::vector<int>& members = model.groups()[static_cast<std::size_t>(g)].members;
            for (int m = 0; m < static_cast<int>(members.size()); ++m)
                _add(Slot::Row, g, m, members[static_cast<std::size_t>(m)], ROW_HEIGHT);
        }
    }
    if (!model.empty_text().isEmpty())
        _add(Slot::Empty, -1, -1, -1, empty_height);
    _height = _items.empty() ? 0 : _items.back().top + _items.back().height + BOTTOM_MARGIN;
}

std::pair<int, int> ListLayout::range(int top, int bottom) const {
    // Touching edges do not count: a slot from 10 to 30 is left out for top = 30, and one starting
    // at 40 for bottom = 40. The second index is one past the last slot, so equal indexes mean
    // none.
    const auto first = std::partition_point(
        _items.begin(), _items.end(), [top](const Slot& slot) { return slot.top + slot.height <= top; });
    const auto last =
        std::partition_point(first, _items.end(), [bottom](const Slot& slot) { return slot.top < bottom; });
    return {static_cast<int>(first - _items.begin()), static_cast<int>(last - _items.begin())};
}

} // namespace ui::list

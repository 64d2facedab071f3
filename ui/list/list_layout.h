#pragma once

#include "ui/list/vault_list_model.h"

#include <vector>

namespace ui::list {

// One place in the list, top to bottom: a vault header, an entry row or the empty-state text.
struct Slot {
    enum Kind : unsigned char { Header, Row, Empty };
    Kind kind;
    int group;  // the group of a header or of a grouped row; -1 in a search
    int member; // position of a row within its group or among the matches
    int entry;  // entry index of a row; -1 otherwise
    int top;
    int height;
};

// Where every header and row of the list stands, with the list's fixed heights: headers 48, rows
// 72, 7 between, 4 above the first and 8 below the last. Rows of a collapsed vault take no place.
class ListLayout {
public:
    static constexpr int HEADER_HEIGHT = 48;
    static constexpr int ROW_HEIGHT = 72;
    static constexpr int SPACING = 7;
    static constexpr int TOP_MARGIN = 4;
    static constexpr int BOTTOM_MARGIN = 8;

    void rebuild(const VaultListModel& model, const std::vector<char>& expanded, int empty_height);

    const std::vector<Slot>& items() const { return _items; }
    int height() const { return _height; }
    // The items that reach into [top, bottom): first and one past the last.
    std::pair<int, int> range(int top, int bottom) const;

private:
    void _add(Slot::Kind kind, int group, int member, int entry, int height);

    std::vector<Slot> _items;
    int _height = 0;
};

} // namespace ui::list

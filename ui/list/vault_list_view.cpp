/*
 * Shows a scrolling list of vault headers and entry rows with widgets only for the places near the
 * screen. A model comes in through set_model or set_model_keeping_view, _place turns it into
 * positions and a scroll range, and _bind gives the places in range their widgets and data. _place
 * has to run before _bind when the model, the open vaults or the size change; scrolling, focus
 * changes and reveal steps need _bind alone. Widgets that lose their place wait in free pools for
 * another. The keyboard position is kept in _current as a key, not as a widget, since widgets
 * change places.
 */
#include "ui/list/vault_list_view.h"

#include "ui/kit/one_shot.h"
#include "ui/list/list_accessible.h"
#include "ui/list/vault_group_header.h"
#include "ui/list/vault_row.h"
#include "ui/look/styles/vault_list.h"
#include "ui/widgets/backdrop.h"
#include "ui/widgets/opaque_part.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace ui::list {

namespace {

// The last widget of the pool, or a new one when the pool is empty.
template <typename Widget, typename Make> Widget* take_from(std::vector<Widget*>& pool, Make make) {
    if (pool.empty())
        return make();
    Widget* widget = pool.back();
    pool.pop_back();
    return widget;
}

// One notch of the wheel (three steps) moves the list by one row.
constexpr int SCROLL_STEP = ListLayout::ROW_HEIGHT / 3;

} // namespace

VaultListView::VaultListView(QWidget* parent) : QAbstractScrollArea(parent) {
    install_list_accessibility();
    setObjectName(QStringLiteral("vaultScroll"));
    setAccessibleName(QStringLiteral("Vault entries"));
    setFrameShape(QFrame::NoFrame);
    // Reached by Tab only: a click on a header or a row acts at once and leaves no focus mark.
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    _backdrop = new Backdrop(viewport());
    verticalScrollBar()->setSingleStep(SCROLL_STEP);

    _empty = new QLabel(viewport());
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(look::vault_list::EMPTY_LINE);
    _empty->hide();
}

// Starts with every vault closed, since the empty list of open ids matches none.
void VaultListView::set_model(VaultListModel model) {
    _take_model(std::move(model), {});
    _relayout();
}

// Open vaults are carried over by id, not by position, because the new model may hold them in
// another order or lack some. The ids are read before _take_model replaces the old model.
void VaultListView::set_model_keeping_view(VaultListModel model) {
    std::vector<core::Json> open;
    for (std::size_t g = 0; g < _expanded.size(); ++g)
        if (_expanded[g])
            open.push_back(_model.groups()[g].record.value("id", core::Json()));
    const int scrolled = verticalScrollBar()->value();
    _take_model(std::move(model), open);
    _place();
    // Has to follow _place, because the bar clamps the value to its range. _bind runs in any case,
    // as an unchanged value causes no scroll.
    verticalScrollBar()->setValue(scrolled);
    _bind();
}

// _expanded and _reveals run parallel to the model's groups, so they are replaced together with
// it; a group index is valid in all three or in none.
void VaultListView::_take_model(VaultListModel model, const std::vector<core::Json>& open_ids) {
    _model = std::move(model);
    _expanded.assign(_model.groups().size(), 0);
    _reveals.assign(_model.groups().size(), Reveal{});
    for (std::size_t g = 0; g < _expanded.size(); ++g) {
        const core::Json id = _model.groups()[g].record.value("id", core::Json());
        _expanded[g] = std::find(open_ids.begin(), open_ids.end(), id) != open_ids.end() ? 1 : 0;
    }
}

void VaultListView::_relayout() {
    _place();
    _bind();
}

// The empty text is set first because its size hint gives the height of its slot. The layout is
// rebuilt before the range is set: if setRange has to clamp the value, Qt calls scrollContentsBy
// and through it _bind, which must find the new layout.
void VaultListView::_place() {
    _empty->setText(_model.empty_text());
    _layout.rebuild(_model, _expanded, _empty->sizeHint().height());
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // A list of 1000 px in a viewport of 400 scrolls from 0 to 600; a list shorter than the
    // viewport gets the range 0 to 0.
    bar->setRange(0, std::max(0, _layout.height() - viewport()->height()));
}

// A grouped row waits while its member number lies in the reveal's [from, to). A search match has
// group -1 and does not wait.
bool VaultListView::_waits_for_reveal(const Slot& slot) const {
    if (slot.kind != Slot::Row || slot.group < 0)
        return false;
    const Reveal& reveal = _reveals[static_cast<std::size_t>(slot.group)];
    return slot.member >= reveal.from && slot.member < reveal.to;
}

// Leaves out top and height, so the mark stays with its header or row when a vault above it opens
// or closes.
VaultListView::Current VaultListView::_key_of(const Slot& slot) const {
    return {slot.kind, slot.group, slot.entry};
}

// Works in two passes: the first settles which widget serves which place, the second fills and
// positions them. It only reads the layout and the scroll value, so it can be called again at any
// time once _place has run for the current model.
void VaultListView::_bind() {
    const int top = verticalScrollBar()->value();
    const auto [first, last] = _layout.range(top - OVERSCAN, top + viewport()->height() + OVERSCAN);
    const std::vector<Slot>& items = _layout.items();

    // Widgets already bound to a place still in range stay with it; the others go back to the pool.
    std::unordered_map<int, VaultRow*> rows;
    std::unordered_map<int, VaultGroupHeader*> headers;
    std::vector<int> unbound;
    for (int s = first; s < last; ++s) {
        const Slot& slot = items[static_cast<std::size_t>(s)];
        if (slot.kind == Slot::Row && !_waits_for_reveal(slot)) {
            if (const auto found = _bound_rows.find(slot.entry); found != _bound_rows.end()) {
                rows.emplace(slot.entry, found->second);
                _bound_rows.erase(found);
            } else {
                unbound.push_back(s);
            }
        } else if (slot.kind == Slot::Header) {
            if (const auto found = _bound_headers.find(slot.group); found != _bound_headers.end()) {
                headers.emplace(slot.group, found->second);
                _bound_headers.erase(found);
            } else {
                unbound.push_back(s);
            }
        }
    }
    // Whatever is left in the old maps was claimed by no place. It goes to the pools before the
    // unbound places are served, so new widgets are made only when the pools run dry.
    for (const auto& [entry, row] : _bound_rows)
        _free_rows.push_back(row);
    for (const auto& [group, header] : _bound_headers)
        _free_headers.push_back(header);
    for (const int s : unbound) {
        const Slot& slot = items[static_cast<std::size_t>(s)];
        if (slot.kind == Slot::Row)
            rows.emplace(slot.entry, take_from(_free_rows, [this] { return _new_row(); }));
        else
            headers.emplace(slot.group, take_from(_free_headers, [this] { return _new_header(); }));
    }
    // Hiding waits until the pools have been drawn on, so a widget that goes straight to another
    // place is not hidden and shown again.
    for (VaultRow* row : _free_rows)
        if (!row->isHidden())
            row->hide();
    for (VaultGroupHeader* header : _free_headers)
        if (!header->isHidden())
            header->hide();
    _bound_rows = std::move(rows);
    _bound_headers = std::move(headers);

    // Every bound widget shows what its place holds now (a no-op when nothing changed) and stands there.
    const int width = viewport()->width();
    const bool marking = hasFocus();
    bool empty_in_range = false;
    for (int s = first; s < last; ++s) {
        const Slot& slot = items[static_cast<std::size_t>(s)];
        QWidget* widget = nullptr;
        if (slot.kind == Slot::Row) {
            const auto found = _bound_rows.find(slot.entry);
            // A row held back by its reveal has no widget yet and its place stays blank. Headers
            // are not held back, so at() below finds one for every header in range.
            if (found == _bound_rows.end())
                continue;
            found->second->bind(slot.entry, _model.entry(slot.entry), _model.vault_caption(slot.entry));
            found->second->set_focus_mark(marking && _key_of(slot) == _current);
            widget = found->second;
        } else if (slot.kind == Slot::Header) {
            VaultGroupHeader* header = _bound_headers.at(slot.group);
            const VaultListModel::Group& group = _model.groups()[static_cast<std::size_t>(slot.group)];
            header->bind(group.record, static_cast<int>(group.members.size()),
                         !_expanded[static_cast<std::size_t>(slot.group)]);
            header->set_focus_mark(marking && _key_of(slot) == _current);
            widget = header;
        } else {
            empty_in_range = true;
            widget = _empty;
        }
        // Turns a list position into a viewport position: a slot at 500 with the bar at 300 stands
        // at y = 200.
        widget->setGeometry(0, slot.top - top, width, slot.height);
        if (widget->isHidden())
            widget->show();
    }
    if (!empty_in_range && !_empty->isHidden())
        _empty->hide();
}

VaultRow* VaultListView::_new_row() {
    auto* row = new VaultRow(-1, core::Json::object(), viewport());
    // Gives the keyboard back to the list when the row reports its tray left, and focusInEvent
    // then draws the mark again.
    connect(row, &VaultRow::tray_left, this, [this] { setFocus(Qt::OtherFocusReason); });
    connect(row, &VaultRow::asked, this, &VaultListView::entry_asked);
    _rows.push_back(row);
    return row;
}

VaultGroupHeader* VaultListView::_new_header() {
    auto* header = new VaultGroupHeader(core::Json::object(), 0, true, viewport());
    // Passes the widget rather than a group, because the same header serves different vaults over
    // time.
    connect(header, &VaultGroupHeader::toggled, this, [this, header] { _on_header_toggled(header); });
    connect(header, &VaultGroupHeader::edit_asked, this, &VaultListView::vault_edit_asked);
    _headers.push_back(header);
    return header;
}

// Looks up the vault the header is bound to now. The header has already flipped its own state
// before the signal, so the list copies that state instead of flipping its own.
void VaultListView::_on_header_toggled(VaultGroupHeader* header) {
    const auto bound = std::find_if(_bound_headers.begin(), _bound_headers.end(),
                                    [header](const auto& item) { return item.second == header; });
    if (bound == _bound_headers.end())
        return;
    const int group = bound->first;
    _expanded[static_cast<std::size_t>(group)] = header->collapsed() ? 0 : 1;
    _reveals[static_cast<std::size_t>(group)] = Reveal{};
    // The mark follows the toggled header; _bind draws it only while the list has the focus.
    _current = {Slot::Header, group, -1};
    _place();
    // Set up after _place, which gives the opened rows their positions, and before _bind, which
    // would otherwise show them all at once.
    if (!header->collapsed())
        _stagger_reveal(group);
    _bind();
}

// The rows that the opened vault puts on screen appear one after another, 45 ms apart, the
// first at once; the rows below the screen are there at once, since nobody sees them arrive.
void VaultListView::_stagger_reveal(int group) {
    const int top = verticalScrollBar()->value();
    const auto [first, last] = _layout.range(top, top + viewport()->height());
    int from = -1;
    int to = -1;
    for (int s = first; s < last; ++s) {
        const Slot& slot = _layout.items()[static_cast<std::size_t>(s)];
        if (slot.kind == Slot::Row && slot.group == group) {
            if (from < 0)
                from = slot.member;
            to = slot.member + 1;
        }
    }
    // None of the vault's rows reach the screen, so there is nothing to stagger.
    if (from < 0)
        return;
    // One counter for all lists, only ever counted up, so each opening gets a number of its own.
    static int generations = 0;
    const int generation = ++generations;
    _reveals[static_cast<std::size_t>(group)] = {from, to, generation};
    for (int k = 0; k < to - from; ++k)
        one_shot(this, k * REVEAL_STAGGER_MS, QStringLiteral("rowReveal"),
                 [this, group, generation, from, k] {
                     // The model may have been replaced while the step was waiting, and the new
                     // one may have fewer groups.
                     if (group >= static_cast<int>(_reveals.size()))
                         return;
                     Reveal& reveal = _reveals[static_cast<std::size_t>(group)];
                     // Drops steps of an earlier opening, as when a vault is closed and opened
                     // again within the stagger, and steps of a vault that is closed by now.
                     if (reveal.generation != generation || !_expanded[static_cast<std::size_t>(group)])
                         return;
                     // Step k lets member from + k appear. With members 0 to 5 on screen, step 2
                     // comes at 90 ms and moves reveal.from to 3, so members 0 to 2 are out.
                     // std::max keeps a step that arrives out of turn from hiding rows again.
                     reveal.from = std::max(reveal.from, from + k + 1);
                     _bind();
                 });
}

QList<QWidget*> VaultListView::shown_widgets() const {
    QList<QWidget*> shown;
    for (const auto& [entry, row] : _bound_rows)
        shown << row;
    for (const auto& [group, header] : _bound_headers)
        shown << header;
    if (!_empty->isHidden())
        shown << _empty;
    // The maps have no order of their own, so the widgets are sorted from top to bottom of the
    // screen.
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return shown;
}

void VaultListView::paintEvent(QPaintEvent*) {
    // Qt hands the viewport's paint events to this method, so the painter has to be opened on the
    // viewport and not on the scroll area.
    QPainter painter(viewport());
    _backdrop->paint(painter);
}

void VaultListView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Another style can change which part of a row is opaque, so the kept region is worked out
    // again on next use.
    if (event->type() == QEvent::StyleChange)
        _row_cover.reset();
}

// The viewport is opaque (it paints a kept picture of what lies under it), so Qt moves what is
// painted and paints only what came into view. What lies under the list differs from one height
// to the next (the panel's gradient), so whatever lets it show is painted anew at its new place.
void VaultListView::scrollContentsBy(int dx, int dy) {
    // Moves the painted pixels and the child widgets together, so rows that stay in range already
    // stand where _bind puts them.
    viewport()->scroll(dx, dy);
    _bind();
    viewport()->update(_see_through());
}

// Starts from the whole viewport and takes out the opaque part of each shown row. Headers, the
// gaps between items and the rest of each row stay in the region and are repainted.
QRegion VaultListView::_see_through() {
    QRegion region(viewport()->rect());
    for (const auto& [entry, row] : _bound_rows)
        if (!row->isHidden())
            region -= _cover_of(*row).translated(row->pos());
    return region;
}

// One region serves all rows, as long as size and pixel ratio match. It is in the row's own
// coordinates, so the caller moves it to the row's position.
const QRegion& VaultListView::_cover_of(VaultRow& row) {
    if (!_row_cover || _row_cover->size != row.size() || _row_cover->ratio != row.devicePixelRatioF())
        _row_cover = RowCover{row.size(), row.devicePixelRatioF(), opaque_part(row)};
    return _row_cover->region;
}

// Makes the rows and the cover region ahead of time, so the first opening of a vault or the first
// scroll need not. Calling it again adds only the rows that are still lacking.
void VaultListView::prepare_rows() {
    // Spacing is left out of the division, which errs towards more rows; the 2 makes up for the
    // rounding and for rows cut off at the edges.
    const int wanted = (viewport()->height() + 2 * OVERSCAN) / ListLayout::ROW_HEIGHT + 2;
    while (static_cast<int>(_rows.size()) < wanted) {
        VaultRow* row = _new_row();
        row->hide(); // waits in the pool, and stays hidden when the window shows
        row->ensurePolished();
        _free_rows.push_back(row);
    }
    if (!_free_rows.empty()) {
        VaultRow* row = _free_rows.back();
        // The size that _bind gives a row, since a cover kept for another size would be worked out
        // anew.
        row->resize(viewport()->width(), ListLayout::ROW_HEIGHT);
        _cover_of(*row);
    }
}

void VaultListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    _relayout();
}

// Finds the mark's place in the present layout. If that header or row is gone, the first item
// stands in for it; -1 means that there is nothing to mark.
int VaultListView::_current_slot() const {
    const std::vector<Slot>& items = _layout.items();
    for (int s = 0; s < static_cast<int>(items.size()); ++s)
        if (_key_of(items[static_cast<std::size_t>(s)]) == _current)
            return s;
    return items.empty() || items.front().kind == Slot::Empty ? -1 : 0;
}

void VaultListView::_move_current(int slot) {
    const std::vector<Slot>& items = _layout.items();
    int last = static_cast<int>(items.size()) - 1;
    // The empty-state line cannot carry the mark.
    if (last >= 0 && items.back().kind == Slot::Empty)
        --last;
    if (last < 0)
        return;
    // Callers may pass a place beyond either end, such as -1 for Up on the first item or the item
    // count for End; the mark then stops at the end.
    const Slot& place = items[static_cast<std::size_t>(std::clamp(slot, 0, last))];
    _current = _key_of(place);
    QScrollBar* bar = verticalScrollBar();
    // Scrolls only as far as needed, margin included. In a viewport of 400 at scroll 0, a row at
    // 380 ends at 380 + 72 + 8 = 460, so the bar moves to 60; an item already in view moves
    // nothing.
    if (place.top - ListLayout::TOP_MARGIN < bar->value())
        bar->setValue(place.top - ListLayout::TOP_MARGIN);
    else if (place.top + place.height + ListLayout::BOTTOM_MARGIN > bar->value() + viewport()->height())
        bar->setValue(place.top + place.height + ListLayout::BOTTOM_MARGIN - viewport()->height());
    // A changed scroll value has bound the widgets already, but without a scroll this call is what
    // moves the mark.
    _bind();
    QWidget* marked = nullptr;
    if (const auto header = _bound_headers.find(place.group); place.kind == Slot::Header)
        marked = header == _bound_headers.end() ? nullptr : header->second;
    else if (const auto row = _bound_rows.find(place.entry); row != _bound_rows.end())
        marked = row->second;
    // The keyboard focus stays on the list itself, so this event is what tells a screen reader
    // which header or row is marked.
    if (marked) {
        QAccessibleEvent focus(marked, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void VaultListView::_activate_current() {
    const int slot = _current_slot();
    if (slot < 0)
        return;
    // Brings the item into view first, so that a header has a widget when at() asks for it. A row
    // may still be waiting for its reveal, so it is looked up with find and skipped if absent.
    _move_current(slot);
    const Slot& place = _layout.items()[static_cast<std::size_t>(slot)];
    if (place.kind == Slot::Header)
        _bound_headers.at(place.group)->_toggle();
    else if (const auto found = _bound_rows.find(place.entry); found != _bound_rows.end())
        found->second->open_tray_from_keyboard();
}

void VaultListView::keyPressEvent(QKeyEvent* event) {
    const int current = _current_slot();
    // A viewport of 400 px gives 400 / 79 = 5 places per page; a very low one still moves by 1.
    // Headers count as places too.
    const int page = std::max(1, viewport()->height() / (ListLayout::ROW_HEIGHT + ListLayout::SPACING));
    switch (event->key()) {
    case Qt::Key_Up:
        _move_current(current - 1);
        break;
    case Qt::Key_Down:
        _move_current(current + 1);
        break;
    case Qt::Key_PageUp:
        _move_current(current - page);
        break;
    case Qt::Key_PageDown:
        _move_current(current + page);
        break;
    case Qt::Key_Home:
        _move_current(0);
        break;
    case Qt::Key_End:
        _move_current(static_cast<int>(_layout.items().size()));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        _activate_current();
        break;
    default:
        // The base class decides whether to accept these keys, so the accept below is skipped.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VaultListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The mark starts on the first header or row the first time the list gets the focus.
    if (const int slot = _current_slot(); slot >= 0)
        _current = _key_of(_layout.items()[static_cast<std::size_t>(slot)]);
    _bind();
}

void VaultListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The list no longer has the focus here, so binding again takes the mark away.
    _bind();
}

} // namespace ui::list

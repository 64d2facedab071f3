#pragma once

#include "core/json.h"
#include "ui/list/entry_ask.h"
#include "ui/list/list_layout.h"
#include "ui/list/vault_list_model.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QRegion>
#include <optional>
#include <unordered_map>
#include <vector>

class QLabel;

namespace ui {
class Backdrop;
class VaultGroupHeader;
class VaultRow;
} // namespace ui

namespace ui::list {

// The vault list on screen. The model says what is listed and the layout where each header and
// row stands; the view keeps a small pool of real header and row widgets and binds them to the
// places in and near the viewport as it scrolls, so its cost follows the screen, not the list.
// The scroll bar covers the whole list. The list is one Tab stop: the arrow keys move a focus
// mark over headers and rows, Enter or Space opens a vault or a row's tray. What the user asks of
// a row or a header is passed on by the view's signals, for its owner to act on.
class VaultListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Pixels beyond each edge of the viewport that are kept bound, so a small scroll binds nothing.
    static constexpr int OVERSCAN = ListLayout::ROW_HEIGHT;
    static constexpr int REVEAL_STAGGER_MS = 45;

    explicit VaultListView(QWidget* parent = nullptr);

    // Lists what `model` holds, every vault collapsed.
    void set_model(VaultListModel model);
    // The same, keeping the vaults that were open (by id) and the scroll position: for a rebuild
    // the user did not ask for (a change that came from another computer).
    void set_model_keeping_view(VaultListModel model);

    const VaultListModel& model() const { return _model; }
    const ListLayout& places() const { return _layout; }
    // The widgets bound to what is in or near the viewport, top to bottom (the empty-state label too).
    QList<QWidget*> shown_widgets() const;
    // Makes the row widgets a screenful of the list needs, and learns what a row covers, ahead of
    // the first search or scroll (the main window does it while the master password is checked).
    void prepare_rows();
    // Every header and row widget the view has made, bound or waiting in the pool.
    int widget_count() const { return static_cast<int>(_rows.size() + _headers.size()); }

signals:
    // A row asked for `what` on the entry `id`, shown as `shown`.
    void entry_asked(ui::list::EntryAsk what, const QString& id, const core::Json& shown);
    // A header's pencil asked to edit the vault `group`.
    void vault_edit_asked(const core::Json& group);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // What the keyboard focus mark stands on, kept by identity so a rebuild or a toggle keeps it.
    struct Current {
        Slot::Kind kind = Slot::Header;
        int group = -1;
        int entry = -1;
        bool operator==(const Current&) const = default;
    };
    // Rows of a vault, by their position in it, that wait for their turn of the reveal.
    struct Reveal {
        int from = 0;
        int to = 0;
        int generation = 0;
    };

    // Takes `model`, the vaults named in `open_ids` open, the others collapsed.
    void _take_model(VaultListModel model, const std::vector<core::Json>& open_ids);
    void _relayout();
    // Works out every place anew and sets the scroll bar's range; binds nothing.
    void _place();
    void _bind();
    bool _waits_for_reveal(const Slot& slot) const;
    void _on_header_toggled(VaultGroupHeader* header);
    void _stagger_reveal(int group);
    VaultRow* _new_row();
    VaultGroupHeader* _new_header();
    Current _key_of(const Slot& slot) const;
    int _current_slot() const;
    void _move_current(int slot);
    void _activate_current();
    // What of the viewport shows what lies under the list: the gaps, the rows' rounded corners,
    // the headers (see-through) and what no widget covers.
    QRegion _see_through();
    // What a row of this one's size and look covers fully.
    const QRegion& _cover_of(VaultRow& row);

    VaultListModel _model;
    ListLayout _layout;
    std::vector<char> _expanded;
    std::vector<Reveal> _reveals;
    Current _current;

    std::vector<VaultRow*> _rows;                              // every row made
    std::vector<VaultGroupHeader*> _headers;                   // every header made
    std::unordered_map<int, VaultRow*> _bound_rows;            // by entry index
    std::unordered_map<int, VaultGroupHeader*> _bound_headers; // by group
    std::vector<VaultRow*> _free_rows;
    std::vector<VaultGroupHeader*> _free_headers;
    QLabel* _empty = nullptr;
    // What lies under the viewport, painted as its background.
    Backdrop* _backdrop = nullptr;
    // What a row's own painting covers fully, for rows of that size (every row looks alike there).
    struct RowCover {
        QSize size;
        qreal ratio = 1.0;
        QRegion region;
    };
    std::optional<RowCover> _row_cover;
};

} // namespace ui::list

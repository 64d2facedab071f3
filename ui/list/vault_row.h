#pragma once

#include "core/json.h"
#include "ui/list/entry_ask.h"

#include <QFrame>

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTimer;

namespace ui {

class ElidedLabel;

namespace list {
class AccentStrip;
class LetterAvatar;
} // namespace list

// One saved entry in the vault list: accent strip and letter avatar in the site's colours, site
// and user name, a badge, and a chevron that slides in a tray of six actions. The tray is built
// the first time it opens, since most rows are never opened and widgets are the list's cost.
// The list keeps a few rows and binds them to whichever entries are on screen. The row acts on
// nothing itself: each action is asked for by `asked`, with the entry's id and the entry as shown.
class VaultRow : public QFrame {
    Q_OBJECT
public:
    static constexpr int BTN_W = 278;

    VaultRow(int index, const core::Json& entry, QWidget* parent = nullptr);

    // Shows another entry (or the same one read again); the tray closes at once, without a slide.
    // A search names the entry's vault after its user name.
    void bind(int index, const core::Json& entry, const QString& vault_caption = QString());
    int index() const { return _index; }
    // "site, user name", as a screen reader names the row.
    QString accessible_text() const;

    // The keyboard's way in: opens the tray and gives its first action the focus.
    void open_tray_from_keyboard();
    // A screen reader's ways in: the open tray, its toggle, and the entry's view (a double click's).
    bool tray_open() const { return _open; }
    void toggle_tray() { _toggle(); }
    void open_view() { _ask(list::EntryAsk::view); }
    // The list's keyboard focus mark, drawn round the row.
    void set_focus_mark(bool on);
    bool focus_mark() const { return _focus_mark; }

signals:
    // Escape closed the tray: the focus goes back to the list.
    void tray_left();
    // The user asked for `what` on the entry `id`, shown as `shown`.
    void asked(ui::list::EntryAsk what, const QString& id, const core::Json& shown);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A double click on the row's body opens the entry, as in other password managers.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend struct VaultTestAccess;

    void _toggle();
    void _tick_hover();
    void _build_tray();
    void _style_accent();
    void _set_tray_focusable(bool on);
    void _place_children();
    QRect _tray_geometry() const;
    QRect _info_geometry() const;

    void _ask(list::EntryAsk what);

    int _index;
    core::Json _entry;
    QString _site;
    QString _vault_caption;
    bool _open = false;
    double _hover_glow = 0.0;
    bool _hovering = false;
    QTimer* _hover_timer = nullptr;
    list::AccentStrip* _accent = nullptr;
    bool _focus_mark = false;
    QWidget* _info_w = nullptr;
    list::LetterAvatar* _avatar = nullptr;
    ElidedLabel* _site_lbl = nullptr;
    ElidedLabel* _user_lbl = nullptr;
    QPushButton* _chev = nullptr;
    QWidget* _tray = nullptr;
    QPropertyAnimation* _tray_anim = nullptr;
    QPropertyAnimation* _info_anim = nullptr;
};

} // namespace ui

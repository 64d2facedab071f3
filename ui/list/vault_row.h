#pragma once

#include "core/json.h"
#include "core/vault_entries.h"

#include <QFrame>
#include <functional>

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
// The list keeps a few rows and binds them to whichever entries are on screen.
class VaultRow : public QFrame {
    Q_OBJECT
public:
    static constexpr int BTN_W = 278;

    VaultRow(int index, const core::Json& entry, const core::vault::Vault& vault,
             std::function<void()> refresh, QWidget* parent = nullptr);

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
    void open_view() { _view(); }
    // The list's keyboard focus mark, drawn round the row.
    void set_focus_mark(bool on);
    bool focus_mark() const { return _focus_mark; }

signals:
    // Escape closed the tray: the focus goes back to the list.
    void tray_left();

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

    // Whether the stored entry is still the one this row shows; if not the user is told and the
    // list is read again.
    bool _still_as_shown();
    void _view();
    void _copy_user();
    void _copy();
    void _edit();
    void _move();
    void _delete();

    int _index;
    core::Json _entry;
    const core::vault::Vault& _vault;
    std::function<void()> _refresh;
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

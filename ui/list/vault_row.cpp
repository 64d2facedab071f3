/*
 * Builds one row of the vault list, fills it with an entry and turns what the user does to it into
 * a request. The constructor makes the fixed widgets once, and bind() then swaps the entry shown
 * in them, so a row can be reused as the list scrolls. `_open` is the state the tray hangs on: the
 * geometry helpers read it, so it is changed before they are called. Tray buttons and a double
 * click end in _ask(), which emits the signal with the entry. The hover glow runs apart from this:
 * entering and leaving set a target, a timer eases towards it and paintEvent() draws the result.
 */
#include "ui/list/vault_row.h"

#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/kit/action_guard.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/dialog_run.h"
#include "ui/kit/entry_action.h"
#include "ui/list/focus_mark.h"
#include "ui/list/site_swatch.h"
#include "ui/look/colour.h"
#include "ui/look/colours.h"
#include "ui/look/periods.h"
#include "ui/look/styles/vault_list.h"
#include "ui/widgets/elided_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace ui {

using core::json::text;

namespace {

constexpr int ROW_HEIGHT = 72;
constexpr int HUE_OFFSET = 38;
constexpr double SATURATION = 0.62;
constexpr double LIGHTNESS_CLOSED = 0.44;
constexpr double LIGHTNESS_OPEN = 0.58;

QLabel* plain_label(const QString& content, const QString& style, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setStyleSheet(style);
    return label;
}

} // namespace

// `_index` starts at -1 so that the bind() at the end, given a real index from 0 up, cannot match
// the row's initial state and return early. That call comes last because it writes to the labels,
// avatar and accent strip made above it.
VaultRow::VaultRow(int index, const core::Json& entry, QWidget* parent) : QFrame(parent), _index(-1) {
    setObjectName(QStringLiteral("vaultRow"));
    setFixedHeight(ROW_HEIGHT);

    // The timer repeats but does not start here: entering or leaving the row starts it, and
    // _tick_hover() stops it once the glow has settled, so a row at rest does not repaint.
    _hover_timer = new QTimer(this);
    _hover_timer->setInterval(period::ROW_GLOW_STEP_MS);
    connect(_hover_timer, &QTimer::timeout, this, &VaultRow::_tick_hover);

    _accent = new list::AccentStrip(this);

    _info_w = new QWidget(this);
    auto* info = new QHBoxLayout(_info_w);
    info->setContentsMargins(16, 0, 12, 0);
    info->setSpacing(14);

    _avatar = new list::LetterAvatar(_info_w);
    _avatar->setFixedSize(44, 44);
    info->addWidget(_avatar);

    // The texts take what is left of the width and cut long names: badge and chevron stay in view.
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    // This stretch and the one after the labels share the spare height, which keeps the two lines
    // centred in the row.
    texts->addStretch();
    _site_lbl = new ElidedLabel(QString(), _info_w);
    _site_lbl->setStyleSheet(look::vault_list::ROW_SITE);
    vault_parts::set_letter_spacing(_site_lbl, 0.2);
    _user_lbl = new ElidedLabel(QString(), _info_w);
    _user_lbl->setStyleSheet(look::vault_list::ROW_USER);
    texts->addWidget(_site_lbl);
    texts->addWidget(_user_lbl);
    texts->addStretch();
    info->addLayout(texts, 1);

    auto* badge = plain_label(QStringLiteral("AES-256"), look::vault_list::ROW_BADGE, _info_w);
    badge->setFixedHeight(20);
    badge->setAlignment(Qt::AlignCenter);
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    vault_parts::set_letter_spacing(badge, 1.2);
    info->addWidget(badge, 0, Qt::AlignVCenter);
    info->addSpacing(8);

    _chev = new QPushButton(QStringLiteral("\u203a"), _info_w);
    _chev->setFixedSize(32, 32);
    _chev->setCursor(Qt::PointingHandCursor);
    _chev->setFocusPolicy(Qt::NoFocus); // the list is one Tab stop; Enter opens the tray
    _chev->setStyleSheet(look::vault_list::ROW_CHEVRON);
    connect(_chev, &QPushButton::clicked, this, &VaultRow::_toggle);
    info->addWidget(_chev, 0, Qt::AlignVCenter);

    bind(index, entry);
}

// Binding the same index, entry and caption again changes nothing, so an open tray stays open
// then. Any difference in the three goes through the full path and closes it.
void VaultRow::bind(int index, const core::Json& entry, const QString& vault_caption) {
    if (index == _index && entry == _entry && vault_caption == _vault_caption)
        return;
    _index = index;
    _entry = entry;
    _vault_caption = vault_caption;
    // `_open` is cleared first because _place_children() works out the closed places from it. The
    // slides are stopped before that, or their next step would move the widgets back. Both
    // animations are made together in _build_tray(), so testing one is enough.
    if (_open) {
        _open = false;
        _chev->setText(QStringLiteral("\u203a"));
        if (_tray_anim) {
            _tray_anim->stop();
            _info_anim->stop();
        }
        _set_tray_focusable(false);
        _place_children();
    }
    const QString site = vault_parts::site_of(entry);
    // Colours are worked out again when the site changes. The second test covers the first bind of
    // an entry with an empty site: it equals the initial `_site`, yet the avatar has no colours so
    // far.
    if (site != _site || !_avatar->colours().first.isValid()) {
        _site = site;
        _style_accent();
        _avatar->set_letter(vault_parts::avatar_letter(_site),
                            site_colours(_site, HUE_OFFSET, SATURATION, LIGHTNESS_CLOSED));
    }
    _site_lbl->setText(_site);
    const QString user = text(_entry, "username");
    // With user "ann" and caption "Work" the line reads "ann  ·  Work"; with an empty user name it
    // reads "—  ·  Work", and without a caption the dot goes too.
    _user_lbl->setText(
        (user.isEmpty() ? QStringLiteral("\u2014") : user) +
        (_vault_caption.isEmpty() ? QString() : QStringLiteral("  \u00b7  ") + _vault_caption));
}

// For site "Bank", user "ann" and caption "Work" this gives "Bank, ann, in Work". It reads the
// bound fields rather than the labels, so eliding on screen does not shorten it.
QString VaultRow::accessible_text() const {
    const QString user = text(_entry, "username");
    return _site + QStringLiteral(", ") + (user.isEmpty() ? QStringLiteral("\u2014") : user) +
           (_vault_caption.isEmpty() ? QString() : QStringLiteral(", in ") + _vault_caption);
}

void VaultRow::set_focus_mark(bool on) {
    if (on == _focus_mark)
        return;
    _focus_mark = on;
    update();
}

void VaultRow::open_tray_from_keyboard() {
    if (!_open)
        _toggle();
    // The tray exists by now: it was open already, or _toggle() has just built it and made its
    // buttons focusable.
    _tray->findChild<QPushButton*>()->setFocus(Qt::TabFocusReason);
}

// A closed tray is not hidden, it lies beyond the row's right edge, so its buttons would still be
// reached by Tab if their focus policy stayed on. Before the first opening there is no tray to
// change.
void VaultRow::_set_tray_focusable(bool on) {
    if (!_tray)
        return;
    for (QPushButton* btn : _tray->findChildren<QPushButton*>())
        btn->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

// Escape is used up here while the tray is open. With the tray closed it goes to the base class
// like other keys, so a parent can still handle it.
void VaultRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && _open) {
        _toggle();
        emit tray_left();
        return;
    }
    QFrame::keyPressEvent(event);
}

void VaultRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    _ask(list::EntryAsk::view);
}

void VaultRow::_style_accent() {
    _accent->set_colours(
        site_colours(_site, HUE_OFFSET, SATURATION, _open ? LIGHTNESS_OPEN : LIGHTNESS_CLOSED));
}

void VaultRow::_build_tray() {
    _tray = new QWidget(this);
    _tray->setStyleSheet(look::vault_list::ROW_TRAY);
    auto* layout = new QHBoxLayout(_tray);
    layout->setContentsMargins(6, 8, 10, 8);
    layout->setSpacing(5);
    struct Action {
        const char16_t* glyph;
        const char* tip;
        list::EntryAsk what;
    };
    static const Action actions[] = {
        {u"\U0001F441", "View", list::EntryAsk::view},
        {u"\U0001F464", "Copy user", list::EntryAsk::copy_user},
        {u"\U0001F4CB", "Copy pass", list::EntryAsk::copy_password},
        {u"\u270F\uFE0F", "Edit", list::EntryAsk::edit},
        {u"\U0001F4C2", "Move vault", list::EntryAsk::move},
        {u"\U0001F5D1", "Delete", list::EntryAsk::remove},
    };
    for (const Action& action : actions) {
        auto* btn = new QPushButton(QString::fromUtf16(action.glyph), _tray);
        btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        btn->setCursor(Qt::PointingHandCursor);
        btn->setToolTip(QString::fromLatin1(action.tip));
        btn->setAccessibleName(QString::fromLatin1(action.tip));
        btn->setFocusPolicy(Qt::NoFocus);
        if (action.what == list::EntryAsk::remove)
            btn->setObjectName(QStringLiteral("trayDanger"));
        // `what` is captured by value, so each button keeps its own action after the loop has
        // moved on.
        connect(btn, &QPushButton::clicked, this, [this, what = action.what] { _ask(what); });
        layout->addWidget(btn);
    }
    // _toggle() calls this before it flips `_open`, so the tray is placed just outside the right
    // edge, where its first slide starts.
    _tray->setGeometry(_tray_geometry());
    _tray->show();
    _tray_anim = new QPropertyAnimation(_tray, "geometry", this);
    _info_anim = new QPropertyAnimation(_info_w, "geometry", this);
    for (QPropertyAnimation* anim : {_tray_anim, _info_anim}) {
        anim->setDuration(period::ROW_SLIDE_MS);
        anim->setEasingCurve(QEasingCurve::OutCubic);
    }
}

// The tray keeps its width of 278 and changes only its x. In a row 800 wide it stands at 522 when
// open and at 800, out of sight, when closed; _info_geometry() narrows the content to the same
// 522, so the two meet without overlapping.
QRect VaultRow::_tray_geometry() const {
    return _open ? QRect(width() - BTN_W, 0, BTN_W, height()) : QRect(width(), 0, BTN_W, height());
}

QRect VaultRow::_info_geometry() const {
    return _open ? QRect(0, 0, width() - BTN_W, height()) : QRect(0, 0, width(), height());
}

void VaultRow::_toggle() {
    if (!_tray)
        _build_tray();
    // Flipped before the calls below, since the accent colours and both end places are worked out
    // from it.
    _open = !_open;
    _chev->setText(_open ? QStringLiteral("\u2039") : QStringLiteral("\u203a"));
    _style_accent();
    _set_tray_focusable(_open);
    // Each slide starts where the widget stands, so a toggle mid-slide reverses it.
    _tray_anim->stop();
    _info_anim->stop();
    // Tray and content get the same duration and easing curve and start together, which keeps
    // their shared edge closed during the slide.
    _tray_anim->setStartValue(_tray->geometry());
    _tray_anim->setEndValue(_tray_geometry());
    _info_anim->setStartValue(_info_w->geometry());
    _info_anim->setEndValue(_info_geometry());
    _tray_anim->start();
    _info_anim->start();
}

void VaultRow::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    _place_children();
}

void VaultRow::_place_children() {
    // The strip takes the leftmost 4 pixels of the same area as the content, whose left margin of
    // 16 keeps the avatar clear of it.
    _accent->setGeometry(0, 0, 4, height());
    _info_w->setGeometry(_info_geometry());
    if (_tray)
        _tray->setGeometry(_tray_geometry());
}

void VaultRow::enterEvent(QEnterEvent* event) {
    QFrame::enterEvent(event);
    _hovering = true;
    _hover_timer->start();
}

// Leaving fades the glow out and also folds an open tray, so a tray does not stay open behind the
// mouse.
void VaultRow::leaveEvent(QEvent* event) {
    QFrame::leaveEvent(event);
    _hovering = false;
    _hover_timer->start();
    if (_open)
        _toggle();
}

// Each tick covers 15% of the remaining distance: from 0 towards 1 the glow goes 0.15, 0.2775 and
// so on. Steps that shrink like this only creep up on the target, so within 0.01 of it, after 29
// ticks from 0, the value snaps to it and the timer stops.
void VaultRow::_tick_hover() {
    const double target = _hovering ? 1.0 : 0.0;
    _hover_glow += (target - _hover_glow) * 0.15;
    if (std::abs(_hover_glow - target) < 0.01) {
        _hover_glow = target;
        _hover_timer->stop();
    }
    update();
}

void VaultRow::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (_hover_glow < 0.01 && !_focus_mark)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn before the second glow test, so a row with the keyboard mark but no mouse over it
    // still shows the mark.
    if (_focus_mark)
        list::paint_focus_mark(painter, *this, 12);
    if (_hover_glow < 0.01)
        return;
    painter.setPen(Qt::NoPen);
    QLinearGradient glow(0, 0, 28, 0);
    // The strength follows the glow, 80 at full and 40 halfway, and the gradient runs out over the
    // 28 pixels that are painted.
    glow.setColorAt(0, look::accent(static_cast<int>(80 * _hover_glow)));
    glow.setColorAt(1, look::violet(0));
    painter.setBrush(glow);
    painter.drawRoundedRect(QRectF(0, 0, 28, height()), 14, 14);
}

// The signal refers to the row's own `_entry`, which bind() replaces, so a directly connected slot
// must be done with it before the row is bound again.
void VaultRow::_ask(list::EntryAsk what) {
    emit asked(what, text(_entry, "id"), _entry);
}

} // namespace ui

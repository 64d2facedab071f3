/*
 * Builds the 48 px bar of one vault and lets it pass from vault to vault. The constructor makes
 * the labels once and ends in bind, which fills them; later changes of vault, count or state go
 * through bind as well. A press runs _toggle, which binds the same vault with its state flipped
 * and then emits toggled, so a listener already reads the new state from collapsed().
 */
#include "ui/list/vault_group_header.h"

#include "core/vault_groups.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/list/focus_mark.h"
#include "ui/look/styles/vault_list.h"
#include "ui/widgets/elided_text.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

using core::json::text;

namespace {

constexpr int BADGE_SIZE = 24;
constexpr int BADGE_PADDING = 8; // both sides together, inside the rounded ends

template <typename Label> Label* header_label(const QString& style, QWidget* parent) {
    auto* label = new Label(QString(), parent);
    label->setStyleSheet(style);
    return label;
}

QString entries_text(int count) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("entry")
                                                             : QStringLiteral("entries"));
}

} // namespace

VaultGroupHeader::VaultGroupHeader(const core::Json& group, int count, bool collapsed, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("vaultGroupHdr"));
    setFixedHeight(48);
    setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 10, 0);
    layout->setSpacing(10);

    _chev = header_label<QLabel>(look::vault_list::HEADER_CHEVRON, this);
    _chev->setFixedSize(16, 16);
    _chev->setAlignment(Qt::AlignCenter);
    layout->addWidget(_chev);

    _avatar = header_label<QLabel>(look::vault_list::HEADER_AVATAR, this);
    _avatar->setFixedSize(30, 30);
    _avatar->setAlignment(Qt::AlignCenter);
    layout->addWidget(_avatar);

    // Name and description take what is left and cut long texts, so badge and pencil stay in view.
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    // Equal stretches above and below keep the name centred when the description is hidden.
    names->addStretch();
    _name = header_label<ElidedLabel>(look::vault_list::HEADER_NAME, this);
    vault_parts::set_letter_spacing(_name, 0.3);
    names->addWidget(_name);
    _description = header_label<ElidedLabel>(look::vault_list::HEADER_DESCRIPTION, this);
    names->addWidget(_description);
    names->addStretch();
    layout->addLayout(names, 1);

    _count_lbl = header_label<QLabel>(look::vault_list::HEADER_COUNT, this);
    _count_lbl->setAlignment(Qt::AlignCenter);
    // The sheet's font reaches the label only once it is polished, and bind measures the digits
    // with that font a few lines on.
    _count_lbl->ensurePolished();
    layout->addWidget(_count_lbl);

    bind(group, count, collapsed);
}

void VaultGroupHeader::bind(const core::Json& group, int count, bool collapsed) {
    _collapsed = collapsed;
    // Unchanged data skips the label work, which keeps repeated calls while scrolling cheap.
    // _count starts at -1, so the constructor's call gets through even for a vault of 0 entries.
    if (group != _group || count != _count) {
        _group = group;
        _count = count;
        _avatar->setText(text(_group, "avatar", core::vault::DEFAULT_GROUP_AVATAR));
        _name->setText(text(_group, "name", QStringLiteral("Vault")));
        const QString description = text(_group, "description");
        _description->setText(description);
        _description->setVisible(!description.isEmpty());

        // The badge keeps its round 24 px for short counts and widens with more digits.
        const QString digits = QString::number(count);
        _count_lbl->setText(digits);
        // A "7" that is 10 px wide needs 18 and stays at 24; a "1234" of 36 px makes the badge 44
        // wide.
        _count_lbl->setFixedSize(
            std::max(BADGE_SIZE, _count_lbl->fontMetrics().horizontalAdvance(digits) + BADGE_PADDING),
            BADGE_SIZE);

        // Hidden rather than deleted: the bar may be bound anew from its own pencil's click.
        const bool editable = text(_group, "id") != core::vault::DEFAULT_VAULT_ID;
        // The pencil is made the first time the bar shows a vault other than the default one, and
        // is kept from then on.
        if (editable && !_pencil) {
            _pencil = new QPushButton(QStringLiteral("\u270F\uFE0F"), this);
            _pencil->setToolTip(QStringLiteral("Edit vault"));
            _pencil->setFixedSize(28, 28);
            _pencil->setCursor(Qt::PointingHandCursor);
            _pencil->setFocusPolicy(Qt::NoFocus); // the list is one Tab stop
            _pencil->setStyleSheet(look::vault_list::HEADER_PENCIL);
            // Reads _group at the click, not at the connection, so a bar bound anew names the
            // vault it shows now.
            connect(_pencil, &QPushButton::clicked, this, [this] { emit edit_asked(_group); });
            layout()->addWidget(_pencil);
        }
        // Also needed for a new pencil: a child added to a bar already on screen stays hidden
        // until it is shown.
        if (_pencil)
            _pencil->setVisible(editable);
    }
    _chev->setText(_collapsed ? QStringLiteral("\u25b6") : QStringLiteral("\u25bc"));
    _apply_style();
    // Comes last because the text is put together from the name label, the count and the state set
    // above.
    setAccessibleName(accessible_text());
}

QString VaultGroupHeader::accessible_text() const {
    return QStringLiteral("Vault %1, %2, %3")
        .arg(_name->text(), entries_text(_count),
             _collapsed ? QStringLiteral("collapsed") : QStringLiteral("expanded"));
}

void VaultGroupHeader::set_focus_mark(bool on) {
    if (on == _focus_mark)
        return;
    _focus_mark = on;
    update();
}

// _styled_collapsed starts as false, so a bar that begins expanded would pass for styled already;
// the test for an empty sheet lets that first call through.
void VaultGroupHeader::_apply_style() {
    // A new sheet re-polishes every label of the bar: only when the state really changed.
    if (_styled_collapsed == _collapsed && !styleSheet().isEmpty())
        return;
    _styled_collapsed = _collapsed;
    setStyleSheet((_collapsed ? look::vault_list::HEADER_COLLAPSED : look::vault_list::HEADER_EXPANDED) +
                  look::vault_list::HEADER_LABELS);
}

// Does not look at which button was pressed. A left press on the pencil is taken by the button and
// does not arrive here.
void VaultGroupHeader::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    _toggle();
}

void VaultGroupHeader::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!_focus_mark)
        return;
    QPainter painter(this);
    // Drawn after the frame's own painting, so the mark lies on top of it.
    list::paint_focus_mark(painter, *this, 10);
}

void VaultGroupHeader::_toggle() {
    // Hands bind its own _group and _count, which compare equal, so only the chevron, the sheet
    // and the accessible name change.
    bind(_group, _count, !_collapsed);
    // The name already tells the new state when the event goes out. The signal comes last, since
    // the list answers it by binding its bars again.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    emit toggled();
}

} // namespace ui

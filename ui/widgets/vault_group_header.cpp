/*
 * Builds a clickable header bar that folds and unfolds the rows of one vault. The constructor lays
 * out the labels and sets the chevron and style for the starting state; the rows arrive
 * afterwards, either ready-made or through a builder. A press flips the collapsed flag, on which
 * the chevron, the frame style and the rows' visibility all depend. Unfolding first runs a builder
 * that is still waiting, then shows the rows one after another. The pencil opens a modal editor,
 * and the refresh callback runs only if that is accepted.
 */
#include "ui/widgets/vault_group_header.h"

#include "core/vault_groups.h"
#include "ui/dialogs/edit_vault_dialog.h"
#include "ui/dialogs/vault_dialog_parts.h"
#include "ui/one_shot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using core::json::text;

namespace {

// The delay grows with the row's position: the first row appears after 0 ms, the third after 90
// ms.
constexpr int REVEAL_STAGGER_MS = 45;

QLabel* header_label(const QString& content, const QString& style, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setStyleSheet(style);
    return label;
}

} // namespace

VaultGroupHeader::VaultGroupHeader(const core::Json& group, std::vector<core::vault::IndexedEntry> members,
                                   std::function<void()> refresh, bool collapsed, QWidget* parent)
    : QFrame(parent), _group(group), _members(std::move(members)), _refresh(std::move(refresh)),
      _collapsed(collapsed) {
    // The selectors in _apply_style match this object name, so the two must change together.
    setObjectName(QStringLiteral("vaultGroupHdr"));
    setFixedHeight(48);
    setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 10, 0);
    layout->setSpacing(10);

    _chev = header_label(
        QString(), QStringLiteral("color:#5a3a8a;font-size:10px;background:transparent;border:none;"), this);
    _chev->setFixedSize(16, 16);
    _chev->setAlignment(Qt::AlignCenter);
    layout->addWidget(_chev);

    auto* avatar =
        header_label(text(_group, "avatar", core::vault::DEFAULT_GROUP_AVATAR),
                     QStringLiteral("font-size:17px;background:rgba(123,47,255,0.15);border-radius:9px;"
                                    "border:1px solid rgba(123,47,255,0.22);"),
                     this);
    avatar->setFixedSize(30, 30);
    avatar->setAlignment(Qt::AlignCenter);
    layout->addWidget(avatar);

    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->addStretch();
    auto* name = header_label(text(_group, "name", QStringLiteral("Vault")),
                              QStringLiteral("color:#e2d5f8;font-size:12px;font-weight:700;"
                                             "background:transparent;border:none;"),
                              this);
    vault_parts::set_letter_spacing(name, 0.3);
    names->addWidget(name);
    const QString description = text(_group, "description");
    // Without a description no label is added, and the stretches above and below keep the name
    // vertically centred.
    if (!description.isEmpty())
        names->addWidget(header_label(
            description, QStringLiteral("color:#4a3366;font-size:10px;background:transparent;border:none;"),
            this));
    names->addStretch();
    layout->addLayout(names);
    layout->addStretch();

    // Counts the stored _members, because the constructor's parameter has already been moved from.
    auto* count = header_label(QString::number(_members.size()),
                               QStringLiteral("color:#9b40f0;font-size:10px;font-weight:800;"
                                              "background:rgba(123,47,255,0.15);border-radius:12px;"
                                              "border:1px solid rgba(123,47,255,0.25);"),
                               this);
    count->setFixedSize(24, 24);
    count->setAlignment(Qt::AlignCenter);
    layout->addWidget(count);

    if (text(_group, "id") != core::vault::DEFAULT_VAULT_ID) {
        auto* pencil = new QPushButton(QStringLiteral("\u270F\uFE0F"), this);
        pencil->setToolTip(QStringLiteral("Edit vault"));
        pencil->setFixedSize(28, 28);
        pencil->setCursor(Qt::PointingHandCursor);
        pencil->setStyleSheet(
            QStringLiteral("QPushButton{background:transparent;color:#4a3366;border:none;font-size:14px;"
                           "border-radius:7px;padding:0;}"
                           "QPushButton:hover{background:rgba(123,47,255,0.2);}"));
        connect(pencil, &QPushButton::clicked, this, &VaultGroupHeader::_edit_group);
        layout->addWidget(pencil);
    }

    _chev->setText(_collapsed ? QStringLiteral("\u25b6") : QStringLiteral("\u25bc"));
    _apply_style();
}

// Replaces the list and brings the new rows in line with the current state at once. Only plain
// pointers are kept, so the rows must stay alive as long as the header can toggle.
void VaultGroupHeader::set_row_widgets(const QList<QWidget*>& rows) {
    _row_widgets = rows;
    for (QWidget* row : _row_widgets)
        row->setVisible(!_collapsed);
}

void VaultGroupHeader::set_row_builder(RowBuilder builder) {
    _row_builder = std::move(builder);
    // An expanded header needs its rows now, so the builder must be callable here. The exchange
    // empties _row_builder before the call, so one builder runs only once.
    if (!_collapsed)
        set_row_widgets(std::exchange(_row_builder, nullptr)(_members));
}

void VaultGroupHeader::_apply_style() {
    // This rule reaches all labels inside the header, but a label's own style sheet takes
    // precedence, so the avatar and the count keep their tinted boxes.
    const QString labels = QStringLiteral("QFrame#vaultGroupHdr QLabel{background:transparent;border:none;}");
    if (_collapsed)
        setStyleSheet(QStringLiteral("QFrame#vaultGroupHdr{background:rgba(123,47,255,0.05);"
                                     "border:1px solid rgba(123,47,255,0.14);border-radius:10px;}"
                                     "QFrame#vaultGroupHdr:hover{background:rgba(123,47,255,0.10);"
                                     "border-color:rgba(123,47,255,0.28);}") +
                      labels);
    else
        setStyleSheet(QStringLiteral("QFrame#vaultGroupHdr{background:rgba(123,47,255,0.10);"
                                     "border:1px solid rgba(123,47,255,0.28);"
                                     "border-top-left-radius:10px;border-top-right-radius:10px;"
                                     "border-bottom-left-radius:0px;border-bottom-right-radius:0px;}") +
                      labels);
}

// Presses on the labels arrive here too, since a plain QLabel ignores them, while the pencil
// accepts its own and so does not toggle the vault.
void VaultGroupHeader::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    _toggle();
}

void VaultGroupHeader::_toggle() {
    // The flag flips first because everything below, including set_row_widgets, reads the new
    // state.
    _collapsed = !_collapsed;
    _chev->setText(_collapsed ? QStringLiteral("\u25b6") : QStringLiteral("\u25bc"));
    _apply_style();
    if (!_collapsed && _row_builder)
        set_row_widgets(std::exchange(_row_builder, nullptr)(_members));
    // On collapsing, this is all the rows need. On expanding, it undoes the visibility that
    // set_row_widgets gave freshly built rows, so that they too appear one by one.
    for (QWidget* row : _row_widgets)
        row->hide();
    if (_collapsed)
        return;
    for (int i = 0; i < _row_widgets.size(); ++i) {
        // The guarded pointer turns null if the row is destroyed before its delay ends, and the
        // reveal is then skipped.
        QPointer<QWidget> row = _row_widgets.at(i);
        one_shot(this, i * REVEAL_STAGGER_MS, QStringLiteral("rowReveal"), [this, row, i] {
            if (row)
                _reveal_row(row, i);
        });
    }
}

// Checks the state again, since the header may have been collapsed while the delay was running;
// without this, rows would appear under a closed header.
void VaultGroupHeader::_reveal_row(QWidget* row, int) {
    if (!_collapsed)
        row->show();
}

void VaultGroupHeader::_edit_group() {
    EditVaultDialog dialog(_group, this);
    // Cancelling leaves the list as it is. The callback is called without a check, so the
    // constructor must be given a callable one.
    if (dialog.exec() == QDialog::Accepted)
        _refresh();
}

} // namespace ui

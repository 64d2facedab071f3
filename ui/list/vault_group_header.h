#pragma once

#include "core/json.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace ui {

class ElidedLabel;

namespace list {
class VaultListView;
} // namespace list

// The bar of one vault in the list: icon, name, description, entry count and (for every vault
// but the default one) a pencil that asks for the vault editor. Any press toggles the vault; the
// list below it shows or hides the vault's rows. The list keeps a few headers and binds them to
// whichever vaults are on screen, so the open or closed state is the list's, handed in by bind.
class VaultGroupHeader : public QFrame {
    Q_OBJECT
public:
    VaultGroupHeader(const core::Json& group, int count, bool collapsed = true, QWidget* parent = nullptr);

    // Shows another vault (or the same one read again) in the given state.
    void bind(const core::Json& group, int count, bool collapsed);
    bool collapsed() const { return _collapsed; }
    // Opens or closes the vault, as a press does (a screen reader's press and toggle).
    void toggle() { _toggle(); }
    // "Vault Work, 12 entries, collapsed", as a screen reader names the header.
    QString accessible_text() const;
    // The list's keyboard focus mark, drawn round the bar.
    void set_focus_mark(bool on);
    bool focus_mark() const { return _focus_mark; }

signals:
    // The vault was opened or closed by a press (or by Enter in the list).
    void toggled();
    // The pencil was pressed: the user asked to edit (or delete) the vault `group`.
    void edit_asked(const core::Json& group);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend struct VaultTestAccess;
    friend class list::VaultListView;

    void _apply_style();
    void _toggle();

    core::Json _group;
    int _count = -1;
    bool _collapsed = true;
    bool _styled_collapsed = false;
    bool _focus_mark = false;
    QLabel* _chev = nullptr;
    QLabel* _avatar = nullptr;
    ElidedLabel* _name = nullptr;
    ElidedLabel* _description = nullptr;
    QLabel* _count_lbl = nullptr;
    QPushButton* _pencil = nullptr;
};

} // namespace ui

#pragma once

#include "core/json.h"
#include "core/vault_entries.h"

#include <QFrame>
#include <QList>
#include <functional>
#include <vector>

class QLabel;

namespace ui {

// The bar of one vault in the list: icon, name, description, entry count and (for every vault
// but the default one) a pencil that opens the vault editor. Any press toggles the vault; rows
// stand below it in the list's layout and the header only shows and hides them.
class VaultGroupHeader : public QFrame {
    Q_OBJECT
public:
    // Builds the vault's rows into the list, directly below this header, and returns them.
    using RowBuilder = std::function<QList<QWidget*>(const std::vector<core::vault::IndexedEntry>& members)>;

    VaultGroupHeader(const core::Json& group, std::vector<core::vault::IndexedEntry> members,
                     std::function<void()> refresh, bool collapsed = true, QWidget* parent = nullptr);

    // Takes the rows below this header; each is visible exactly when the header is expanded.
    void set_row_widgets(const QList<QWidget*>& rows);
    // Defers building the rows until the vault first expands (most vaults are never opened).
    void set_row_builder(RowBuilder builder);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend struct VaultTestAccess;

    void _apply_style();
    void _toggle();
    void _reveal_row(QWidget* row, int position);
    void _edit_group();

    core::Json _group;
    std::vector<core::vault::IndexedEntry> _members;
    std::function<void()> _refresh;
    bool _collapsed;
    QList<QWidget*> _row_widgets;
    RowBuilder _row_builder;
    QLabel* _chev = nullptr;
};

} // namespace ui

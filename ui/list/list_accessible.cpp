#include "ui/list/list_accessible.h"

#include "ui/list/vault_group_header.h"
#include "ui/list/vault_row.h"

#include <QAccessibleWidget>

namespace ui::list {

namespace {

class HeaderAccessible : public QAccessibleWidget {
public:
    explicit HeaderAccessible(VaultGroupHeader* header) : QAccessibleWidget(header, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? header()->accessible_text() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.collapsed = header()->collapsed();
        state.expanded = !header()->collapsed();
        state.focusable = true;
        state.focused = header()->focus_mark();
        return state;
    }

private:
    VaultGroupHeader* header() const { return static_cast<VaultGroupHeader*>(widget()); }
};

class RowAccessible : public QAccessibleWidget {
public:
    explicit RowAccessible(VaultRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? row()->accessible_text() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.focused = row()->focus_mark();
        return state;
    }

private:
    VaultRow* row() const { return static_cast<VaultRow*>(widget()); }
};

QAccessibleInterface* list_interface(const QString&, QObject* object) {
    if (auto* header = qobject_cast<VaultGroupHeader*>(object))
        return new HeaderAccessible(header);
    if (auto* row = qobject_cast<VaultRow*>(object))
        return new RowAccessible(row);
    return nullptr;
}

} // namespace

void install_list_accessibility() {
    static const bool installed = (QAccessible::installFactory(&list_interface), true);
    (void)installed;
}

} // namespace ui::list

/*
 * Gives the vault list's headers and rows their own accessible interfaces, so that a screen reader
 * gets their spoken text, state and two actions. Qt calls list_interface for an object; the
 * interface it returns reads the live widget on each query and keeps no state of its own. Actions
 * arrive by name in doAction and go through press and toggle to the widget's own methods.
 */
#include "ui/list/list_accessible.h"

#include "ui/list/vault_group_header.h"
#include "ui/list/vault_row.h"

#include <QAccessibleWidget>

namespace ui::list {

namespace {

// Press and toggle, as AT-SPI offers them to a screen reader; subclasses say what each does.
// (QAccessibleWidget is its own action interface; it offers only the focus by default.)
class PressToggleAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // A name that is neither of the two is ignored, including the focus action the base class
    // would handle.
    void doAction(const QString& name) override {
        if (name == pressAction())
            press();
        else if (name == toggleAction())
            toggle();
    }

protected:
    // Both are pure, so each subclass has to decide what the two actions do to its widget.
    virtual void press() = 0;
    virtual void toggle() = 0;
};

class HeaderAccessible : public PressToggleAccessible {
public:
    explicit HeaderAccessible(VaultGroupHeader* header)
        : PressToggleAccessible(header, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        // Only the name is replaced; descriptions and the other kinds of text still come from the
        // widget.
        return kind == QAccessible::Name ? header()->accessible_text() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.collapsed = header()->collapsed();
        state.expanded = !header()->collapsed();
        state.focusable = true;
        // Focus is reported from the header's own mark and replaces what the base class filled in
        // from the widget.
        state.focused = header()->focus_mark();
        return state;
    }

protected:
    // A header has one thing to do, so both actions fold or unfold its group.
    void press() override { header()->toggle(); }
    void toggle() override { header()->toggle(); }

private:
    // The cast holds because the constructor accepts nothing but a VaultGroupHeader.
    VaultGroupHeader* header() const { return static_cast<VaultGroupHeader*>(widget()); }
};

class RowAccessible : public PressToggleAccessible {
public:
    explicit RowAccessible(VaultRow* row) : PressToggleAccessible(row, QAccessible::ListItem) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? row()->accessible_text() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.focused = row()->focus_mark();
        state.expandable = true;
        // For a row, expanded means that its tray is open, so exactly one of the two flags is set.
        state.expanded = row()->tray_open();
        state.collapsed = !row()->tray_open();
        return state;
    }

protected:
    // Press opens the entry, as a double click does; toggle opens or closes its actions.
    void press() override { row()->open_view(); }
    void toggle() override { row()->toggle_tray(); }

private:
    VaultRow* row() const { return static_cast<VaultRow*>(widget()); }
};

// Qt takes ownership of the interface returned. A null result tells it that this factory does not
// handle the object, and it goes on to others.
QAccessibleInterface* list_interface(const QString&, QObject* object) {
    if (auto* header = qobject_cast<VaultGroupHeader*>(object))
        return new HeaderAccessible(header);
    if (auto* row = qobject_cast<VaultRow*>(object))
        return new RowAccessible(row);
    return nullptr;
}

} // namespace

void install_list_accessibility() {
    // The initialiser of a local static runs once, so repeated calls install a single factory.
    static const bool installed = (QAccessible::installFactory(&list_interface), true);
    (void)installed;
}

} // namespace ui::list

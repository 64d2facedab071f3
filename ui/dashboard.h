#pragma once

#include <QIcon>
#include <QWidget>

namespace ui {

// The main window. Its parts live in separate files: dashboard.cpp (frame, title bar, theme),
// dashboard_generator.cpp (generator panel), dashboard_vault.cpp (vault list),
// dashboard_lock.cpp (idle lock, integrity scan, settings, notes, update check).
class Dashboard : public QWidget {
    Q_OBJECT
public:
    explicit Dashboard(const QIcon& icon = QIcon(), QWidget* parent = nullptr);
    ~Dashboard() override;

    // ---- frame: title bar, card, panels, theme ----

    // ---- generator panel ----

    // ---- vault list ----

    // ---- idle lock, integrity scan, dialogs, update check ----
};

} // namespace ui

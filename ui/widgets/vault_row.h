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

// One saved entry in the vault list: accent strip and letter avatar in the site's colours, site
// and user name, a badge, and a chevron that slides in a tray of six actions. The tray is built
// the first time it opens, since most rows are never opened and widgets are the list's cost.
class VaultRow : public QFrame {
    Q_OBJECT
public:
    static constexpr int BTN_W = 278;

    VaultRow(int index, const core::Json& entry, const core::vault::Vault& vault,
             std::function<void()> refresh, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend struct VaultTestAccess;

    void _toggle();
    void _tick_hover();
    void _build_tray();
    void _style_accent();
    QRect _tray_geometry() const;
    QRect _info_geometry() const;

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
    bool _open = false;
    double _hover_glow = 0.0;
    bool _hovering = false;
    QTimer* _hover_timer = nullptr;
    QWidget* _accent = nullptr;
    QWidget* _info_w = nullptr;
    QPushButton* _chev = nullptr;
    QWidget* _tray = nullptr;
    QPropertyAnimation* _tray_anim = nullptr;
    QPropertyAnimation* _info_anim = nullptr;
};

} // namespace ui

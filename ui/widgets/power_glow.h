#pragma once

#include <QWidget>

namespace ui {

class Backdrop;
class PowerBtn;

// The lit power button's aura, rings and sparks where they reach past the button: a layer over the
// nearest ancestor with room for them, taking no input, painting the decoration everywhere but on
// the button itself (which paints its own square). So the glow ends where it fades, not in the
// button's square edge, and the button's hit area stays its own square.
class PowerGlow : public QWidget {
    Q_OBJECT
public:
    // How far the decoration reaches from the button's centre (the aura's largest radius and a pixel).
    static constexpr int REACH = 56;

    explicit PowerGlow(PowerBtn* button);

    // Shows the layer around the button (when an ancestor has room for it) or hides it.
    void follow(bool lit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PowerBtn* _button;
    // What lies under the layer, kept, so that its ancestors are not repainted at every frame.
    Backdrop* _backdrop;

    QWidget* _room() const;
};

} // namespace ui

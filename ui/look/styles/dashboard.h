#pragma once

#include <QLatin1String>
#include <QString>

// The style texts of the main window: its card, title bar, generator panel and vault list panel.
namespace ui::look::dashboard {

// The main card: %1 background, %2 border width, %3 border colour, %4 corner radius.
inline const QString CARD =
    QStringLiteral("QWidget#dashCard{background:%1;border:%2px solid %3;border-radius:%4px;}");
// The card while the idle lock warns (amber, then red in the last seconds), and the "blood" theme's card.
inline const QString AMBER_CARD =
    QStringLiteral("QWidget#dashCard{background:#0a0507;border:1px solid #f59e0b;border-radius:16px;}");
inline const QString RED_CARD =
    QStringLiteral("QWidget#dashCard{background:#0a0507;border:1px solid #ef4444;border-radius:16px;}");
inline const QString BLOOD_CARD =
    QStringLiteral("QWidget#dashCard{background:#0a0608;border:1px solid #cc0020;border-radius:16px;}");

// Title bar
// The "QV" badge inside its glow ring.
inline const QString BADGE =
    QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #5b1fcc,stop:1 "
                   "#9b40f0);border-radius:9px;color:white;font-size:11px;"
                   "font-weight:800;letter-spacing:1px;border:none;");
inline const QString TITLE = QStringLiteral("color:white;font-size:16px;font-weight:800;letter-spacing:3px;"
                                            "background:transparent;");
inline const QString UPDATE_BUTTON =
    QStringLiteral("QPushButton{background:#0d1a0d;color:#4ade80;border:1px solid "
                   "#166534;border-radius:7px;font-size:11px;"
                   "font-weight:700;padding:0 12px;}QPushButton:hover{background:#166534;color:white;}");
// The scan label beside the scan indicator: as built, while scanning, and the two outcomes.
inline const QString SCAN_LABEL = QStringLiteral("color:#9b40f0;font-size:11px;letter-spacing:0.3px;");
inline const QString SCAN_RUNNING = QStringLiteral("color:#a855f7;font-size:11px;");
inline const QString SCAN_GOOD = QStringLiteral("color:#22c55e;font-size:11px;");
inline const QString SCAN_TAMPER = QStringLiteral("color:#ef4444;font-size:11px;font-weight:700;");
// The idle lock's countdown, amber and then red in the last seconds.
inline const QString LOCK_COUNTDOWN_AMBER =
    QStringLiteral("color:#f59e0b;font-size:11px;font-weight:700;letter-spacing:0.5px;");
inline const QString LOCK_COUNTDOWN_RED =
    QStringLiteral("color:#ef4444;font-size:11px;font-weight:800;letter-spacing:0.5px;");
// The same countdown hanging from the top edge of a dialog open over the window: %1 is one of the
// two looks above, %2 its colour for the tab's edge.
inline const QString DIALOG_COUNTDOWN =
    QStringLiteral("QLabel#lockCountdown{%1background:#0a0507;border:1px solid %2;border-top:none;"
                   "border-bottom-left-radius:8px;border-bottom-right-radius:8px;padding:3px 14px;}");
// The minimise and close buttons, %1 their hover background.
inline const QString WINDOW_BUTTON =
    QStringLiteral("QPushButton{background:transparent;color:#3d2a55;border:none;font-size:11px;"
                   "border-radius:7px;}QPushButton:hover{background:%1;color:white;}");
inline const QString MINIMISE_HOVER = QStringLiteral("#7b2fff");
inline const QString CLOSE_HOVER = QStringLiteral("#ff2d6f");

// Panels
// A section title ("GENERATOR", "PASSWORD", "VAULT ENTRIES") and the dot before it.
inline const QString SECTION_DOT = QStringLiteral("background:#9b40f0;border-radius:2px;border:none;");
inline const QString SECTION_TITLE =
    QStringLiteral("color:#9b40f0;font-size:9px;font-weight:800;"
                   "letter-spacing:3.5px;background:transparent;border:none;");
// A small label over a control ("Character Size", "Generated Password").
inline const QString FIELD_LABEL =
    QStringLiteral("color:#7060a0;font-size:11px;font-weight:600;background:transparent;"
                   "border:none;");
// The character-class check boxes.
inline const QString CHECK_BOX = QStringLiteral(
    "QCheckBox{color:#a090c8;font-size:12px;font-weight:500;spacing:10px;background:transparent;}"
    "QCheckBox::indicator{width:18px;height:18px;border-radius:6px;border:1.5px solid "
    "rgba(123,47,255,0.38);"
    "background:#06030f;}"
    "QCheckBox::indicator:checked{background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #c060ff,stop:1 "
    "#6b10d0);"
    "border-color:#c084fc;}"
    "QCheckBox::indicator:hover{border-color:#a855f7;}");

// Generator panel
// The card around the length stepper, the check boxes and the strength.
inline const QString CONTROL_CARD = QStringLiteral(
    "QFrame#ctrlCard{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #0d0a22,stop:1 #07051a);"
    "border:1px solid rgba(100,40,220,0.22);border-radius:14px;}"
    "QLabel{background:transparent;border:none;}");
// A thin rule inside the control card, %1 its object name.
inline const QString HAIRLINE =
    QStringLiteral("QFrame#%1{background:rgba(123,47,255,0.14);max-height:1px;border:none;}");
inline const QString STRENGTH_TITLE = QStringLiteral("color:#3a2a55;font-size:9px;letter-spacing:2px;"
                                                     "font-weight:800;background:transparent;border:none;");
// The strength's word, %1 the strength's colour.
inline const QString STRENGTH_VALUE = QStringLiteral("color:%1;font-size:10px;font-weight:700;");
inline const QString STRENGTH_HINT =
    QStringLiteral("color:#3a2550;font-size:10px;font-style:italic;background:transparent;border:none;");
// The faint circle around the power button.
inline const QString POWER_RING = QStringLiteral(
    "QFrame{background:transparent;border:2px solid rgba(123,47,255,0.18);border-radius:44px;}");
// The "AES-256" badge over the output field.
inline const QString AES_BADGE =
    QStringLiteral("color:#9b40f0;font-size:9px;font-weight:700;letter-spacing:1px;"
                   "background:rgba(123,47,255,0.12);border:1px solid rgba(123,47,255,0.3);"
                   "border-radius:5px;padding:2px 6px;");
inline const QString HISTORY_BUTTON = QStringLiteral(
    "QPushButton{background:rgba(123,47,255,0.07);color:#7b5090;border:1px solid rgba(123,47,255,0.2);"
    "border-radius:8px;font-size:11px;font-weight:600;}"
    "QPushButton:hover{background:rgba(123,47,255,0.15);color:white;border-color:rgba(123,47,255,0.5);"
    "}");

namespace detail {
inline QString output_field(const char* background, const char* border, const char* text) {
    return QStringLiteral("QLineEdit#outputField{background:%1;border:1.5px solid %2;border-radius:10px;"
                          "padding:0 14px;color:%3;font-family:'JetBrains Mono','Consolas',monospace;"
                          "font-size:15px;letter-spacing:2px;}")
        .arg(QLatin1String(background), QLatin1String(border), QLatin1String(text));
}
} // namespace detail

// The generated password's field: in the flash after a reveal, at rest, and after a copy.
inline const QString OUTPUT_FLASH = detail::output_field("#0f0a1e", "#a855f7", "#c084fc");
inline const QString OUTPUT_IDLE = detail::output_field("#080614", "#7c3aed", "#c084fc");
inline const QString OUTPUT_COPIED = detail::output_field("#080614", "#22c55e", "#4ade80");
// The Copy button while it says "Copied!".
inline const QString COPY_CONFIRM =
    QStringLiteral("QPushButton#btnSecondary{background:#0d1f14;color:#22c55e;border:1px solid #166534;"
                   "border-radius:9px;font-size:13px;font-weight:700;}");

// Vault list panel
inline const QString SEARCH_FIELD =
    QStringLiteral("QLineEdit{background:#0e0b1c;border:1px solid "
                   "rgba(123,47,255,0.28);border-radius:8px;padding:0 12px;"
                   "color:#c4b4d8;font-size:12px;}"
                   "QLineEdit:focus{border:1.5px solid #7b2fff;background:#110e24;}");
// The "N entries" badge beside the search field.
inline const QString ENTRY_COUNT =
    QStringLiteral("color:#6040a0;font-size:10px;font-weight:600;background:rgba(123,47,255,0.1);"
                   "border:1px solid rgba(123,47,255,0.25);border-radius:6px;padding:2px 9px;");
// What came in from another computer of a synced vault.
inline const QString SYNC_NOTICE =
    QStringLiteral("color:#c084fc;font-size:11px;background:rgba(168,85,247,0.08);"
                   "border:1px solid rgba(168,85,247,0.25);border-radius:7px;padding:4px 10px;");
inline const QString NEW_VAULT_BUTTON =
    QStringLiteral("QPushButton{background:rgba(168,85,247,0.12);color:#c084fc;border:1px solid "
                   "rgba(168,85,247,0.3);"
                   "border-radius:7px;font-size:11px;font-weight:700;padding:0 10px;}"
                   "QPushButton:hover{background:rgba(168,85,247,0.25);color:white;border-color:#a855f7;}");
// Import and Export.
inline const QString FILE_BUTTON = QStringLiteral(
    "QPushButton{background:rgba(123,47,255,0.07);color:#7b5090;border:1px solid rgba(123,47,255,0.2);"
    "border-radius:7px;font-size:11px;font-weight:600;padding:0 10px;}"
    "QPushButton:hover{background:rgba(123,47,255,0.15);color:white;border-color:rgba(123,47,255,0.45);"
    "}");
// The list's surface and its thin scroll bar.
inline const QString VAULT_LIST = QStringLiteral(
    "#vaultScroll,#vaultScroll > QWidget{background:transparent;border:none;}"
    "QScrollBar:vertical{background:transparent;width:4px;margin:0;}"
    "QScrollBar::handle:vertical{background:rgba(123,47,255,0.3);border-radius:2px;min-height:24px;}"
    "QScrollBar::handle:vertical:hover{background:#7b2fff;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}");

} // namespace ui::look::dashboard

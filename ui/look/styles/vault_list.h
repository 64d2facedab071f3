#pragma once

#include <QString>

// The style texts of the vault list: its vault headers, its entry rows and the empty list's line.
namespace ui::look::vault_list {

// The line shown where the list has nothing to show.
inline const QString EMPTY_LINE = QStringLiteral("color:#2a1a40;font-size:12px;padding:24px;");

// Vault header
// The bar, collapsed (with its hover) or expanded (square lower corners, the rows hang below),
// each followed by HEADER_LABELS.
inline const QString HEADER_COLLAPSED =
    QStringLiteral("QFrame#vaultGroupHdr{background:rgba(123,47,255,0.05);"
                   "border:1px solid rgba(123,47,255,0.14);border-radius:10px;}"
                   "QFrame#vaultGroupHdr:hover{background:rgba(123,47,255,0.10);"
                   "border-color:rgba(123,47,255,0.28);}");
inline const QString HEADER_EXPANDED =
    QStringLiteral("QFrame#vaultGroupHdr{background:rgba(123,47,255,0.10);"
                   "border:1px solid rgba(123,47,255,0.28);"
                   "border-top-left-radius:10px;border-top-right-radius:10px;"
                   "border-bottom-left-radius:0px;border-bottom-right-radius:0px;}");
inline const QString HEADER_LABELS =
    QStringLiteral("QFrame#vaultGroupHdr QLabel{background:transparent;border:none;}");
// The "▶" / "▼" at the bar's left.
inline const QString HEADER_CHEVRON =
    QStringLiteral("color:#5a3a8a;font-size:10px;background:transparent;border:none;");
// The vault's emoji avatar.
inline const QString HEADER_AVATAR =
    QStringLiteral("font-size:17px;background:rgba(123,47,255,0.15);border-radius:9px;"
                   "border:1px solid rgba(123,47,255,0.22);");
inline const QString HEADER_NAME = QStringLiteral("color:#e2d5f8;font-size:12px;font-weight:700;"
                                                  "background:transparent;border:none;");
inline const QString HEADER_DESCRIPTION =
    QStringLiteral("color:#4a3366;font-size:10px;background:transparent;border:none;");
// The round badge with the vault's entry count.
inline const QString HEADER_COUNT = QStringLiteral("color:#9b40f0;font-size:10px;font-weight:800;"
                                                   "background:rgba(123,47,255,0.15);border-radius:12px;"
                                                   "border:1px solid rgba(123,47,255,0.25);");
// The pencil that opens the vault's edit dialog.
inline const QString HEADER_PENCIL =
    QStringLiteral("QPushButton{background:transparent;color:#4a3366;border:none;font-size:14px;"
                   "border-radius:7px;padding:0;}"
                   "QPushButton:hover{background:rgba(123,47,255,0.2);}");

// Entry row
inline const QString ROW_SITE = QStringLiteral("color:#f0eaff;font-weight:700;font-size:13px;"
                                               "background:transparent;border:none;");
inline const QString ROW_USER =
    QStringLiteral("color:#5a4080;font-size:11px;background:transparent;border:none;");
// The "AES-256" badge of a row.
inline const QString ROW_BADGE =
    QStringLiteral("color:#7b2fff;font-size:8px;font-weight:800;"
                   "background:rgba(123,47,255,0.12);border:1px solid rgba(123,47,255,0.3);"
                   "border-radius:5px;padding:0 6px;");
// The "›" that opens the row's action tray.
inline const QString ROW_CHEVRON = QStringLiteral(
    "QPushButton{background:rgba(123,47,255,0.12);color:#7b40b0;border:1px solid rgba(123,47,255,0.25);"
    "border-radius:9px;font-size:17px;font-weight:700;padding:0 0 2px 0;}"
    "QPushButton:hover{background:rgba(123,47,255,0.28);color:#c084fc;border-color:rgba(168,85,247,0.6);"
    "}");
// One sheet for the whole action tray: six buttons share it instead of parsing six copies. No padding,
// or the theme's button padding leaves the glyphs no room.
inline const QString ROW_TRAY = QStringLiteral(
    "QPushButton{background:rgba(123,47,255,0.10);color:#9b40f0;border:1px solid rgba(123,47,255,0.25);"
    "border-radius:10px;font-size:17px;padding:0;}"
    "QPushButton:hover{background:rgba(168,85,247,0.28);color:#e0c0ff;border-color:rgba(168,85,247,0.6);}"
    "QPushButton#trayDanger{background:rgba(220,30,60,0.07);color:#c06070;border:1px solid "
    "rgba(220,30,60,0.2);"
    "border-radius:10px;font-size:17px;padding:0;}"
    "QPushButton#trayDanger:hover{background:rgba(220,30,60,0.22);color:#ff8090;border-color:rgba(220,30,60,"
    "0.5);}");

} // namespace ui::look::vault_list

#pragma once

// The periods of the windows' timers, in milliseconds. The animated controls step from their
// window's frame clock (ui/kit/frame_clock.h) and keep their own step lengths.
namespace ui::period {

// Login window
inline constexpr int SHORTCUT_DELAY_MS = 500;   // desktop shortcut made after the window is up
inline constexpr int TYPEWRITER_DELAY_MS = 300; // the subtitle starts typing
inline constexpr int TYPEWRITER_MS = 60;        // one character of it

// Main window frame
inline constexpr int IDLE_TICK_MS = 1000;          // idle-lock tick
inline constexpr int BORDER_MS = 40;               // one step of the card border's colour cycle
inline constexpr int BORDER_SHOW_MS = 200;         // the border shows its new colour
inline constexpr int SCAN_MS = 3000;               // integrity scan while the power button is on
inline constexpr int UPDATE_CHECK_DELAY_MS = 2000; // the release feed is asked after start
inline constexpr int FADE_IN_FIRST_MS = 10;        // the fade-in's first step after a show
inline constexpr int IMPORT_POLL_MS = 50;          // the import window looks at its worker
inline constexpr int FADE_IN_STEP_MS = 14;         // each later step

// Generator panel
inline constexpr int REVEAL_STEP_MS = 40;        // one step of the scramble reveal
inline constexpr int FLASH_MS = 300;             // the output field's flash
inline constexpr int PARTICLE_DELAY_MS = 50;     // particles rise after a generation
inline constexpr int COPY_RETURN_MS = 1500;      // "Copied!" and its kin return to their text
inline constexpr int CLIPBOARD_CLEAR_MS = 30000; // a copied password is cleared from the clipboard

// History carousel
inline constexpr int HISTORY_ADVANCE_MS = 3000; // automatic advance
inline constexpr int HISTORY_PAUSE_MS = 8000;   // the advance rests after a manual move

// Vault list
inline constexpr int ROW_GLOW_STEP_MS = 14; // one step of a row's left-end glow fade
inline constexpr int ROW_SLIDE_MS = 180;    // a row's action tray and info part slide

} // namespace ui::period

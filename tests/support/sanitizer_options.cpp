// Sanitizer settings of every test program, read only in sanitizer builds.
// Built into each test program itself (not a library), so the sanitizers'
// runtime always finds them.

extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks that belong to a system library alone. Nothing is suppressed by the
// libraries that call the game's code (Qt calls every slot and event
// handler), so a leak made anywhere in the game is reported, also in a slot.
//  - libdbus: with a real X display (QT_QPA_PLATFORM=xcb) Qt reads the
//    session bus on a thread of its own and never frees libdbus's read
//    buffer (_dbus_read). Only the allocating frames inside libdbus are seen
//    (the library keeps no frame pointers); libdbus never calls the game.
// The headless run (offscreen, the dummy audio driver) needs no suppression,
// and the programs without Qt load no libdbus.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

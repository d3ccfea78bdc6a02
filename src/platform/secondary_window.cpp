#include "platform/secondary_window.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

namespace vorla::platform {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The window property as raw bytes; empty when there is none.
std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
    if (reply == nullptr) return {};
    const std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

// The running window manager's name (_NET_WM_NAME of the window that
// _NET_SUPPORTING_WM_CHECK on the root names); empty without one.
std::string WindowManagerName(xcb_connection_t* connection, xcb_window_t root) {
    const std::string check =
        Property(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() < sizeof(xcb_window_t)) return {};
    xcb_window_t wm = 0;
    std::memcpy(&wm, check.data(), sizeof wm);
    return Property(connection, wm, Atom(connection, "_NET_WM_NAME"),
                    Atom(connection, "UTF8_STRING"));
}

// Under Openbox: a tool window of its owner, the one kind of window Openbox
// gives neither minimise nor maximise; a window manager that reads the list
// no further than the first type it knows takes it, any other sees a dialog.
void AskForNoMinimise(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr || WindowManagerName(connection, screen->root) != "Openbox") return;
    const xcb_atom_t types[] = {Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                Atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG"),
                                Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()),
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                        std::size(types), types);
    xcb_flush(connection);
}

void Restore(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

// Brings the window back, and its owner below it.
void BringBack(QWidget* window) {
    if (QWidget* owner = window->parentWidget()) Restore(owner->window());
    Restore(window);
    window->raise();
    window->activateWindow();
}

class SecondaryWindowGuard final : public QObject {
public:
    explicit SecondaryWindowGuard(QWidget* window) : QObject(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            // Shown by the program: the native window stands, not yet mapped.
            if (!event->spontaneous()) AskForNoMinimise(window);
            break;
        case QEvent::WindowStateChange:
            if (window->isModal() && window->isMinimized()) {
                // Back once the window manager has finished minimising.
                QTimer::singleShot(0, window, [target = QPointer<QWidget>(window)] {
                    if (target && target->isVisible()) BringBack(target);
                });
            }
            break;
        default:
            break;
        }
        return false;
    }
};

}  // namespace

void MakeSecondaryWindow(QWidget* window) {
    if (window == nullptr) return;
    window->installEventFilter(new SecondaryWindowGuard(window));
}

void BringBackModalWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible() && modal->isMinimized()) BringBack(modal);
}

}  // namespace vorla::platform

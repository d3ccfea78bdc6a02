// Small helpers the score windows share: design sizes in twips, colours and
// the label setup.
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace vorla::records_ui {

// Design measures are in twips at 15 twips to the pixel.
inline int Tw(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }
inline QRect TwRect(int left, int top, int width, int height) {
    return QRect(Tw(left), Tw(top), Tw(width), Tw(height));
}

inline void SetColours(QWidget* w, const QColor& text, const QColor& back, bool opaque) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    if (back.isValid()) p.setColor(QPalette::Window, back);
    w->setPalette(p);
    w->setAutoFillBackground(opaque);
}

inline QLabel* MakeLabel(QWidget* parent, const QRect& rect, Qt::Alignment align,
                         const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// Fixed border, close box alone, centred on the screen.
inline void SetUpFixedDialog(QWidget* w, int clientWidthTwips, int clientHeightTwips,
                             QWidget* parent) {
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    w->setFixedSize(Tw(clientWidthTwips), Tw(clientHeightTwips));
    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

}  // namespace vorla::records_ui

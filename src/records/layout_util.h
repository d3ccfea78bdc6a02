// Small helpers the score windows share: the fixed client, colours and the
// label setup.
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "platform/game_dialog.h"

namespace vorla::records_ui {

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

// The window's fixed client size, its design size in twips, centred on the
// screen.
inline void SetUpFixedDialog(platform::GameDialog* w, int clientWidthTwips, int clientHeightTwips) {
    w->setFixedSize(w->Twips().X(clientWidthTwips), w->Twips().Y(clientHeightTwips));
    w->CentreOnScreen();
}

}  // namespace vorla::records_ui

// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "line.h"

#include "window.h"

#include <QPainter>

namespace windowkit {

Line::Line(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::setPoints(const QPoint &from, const QPoint &to)
{
    m_from = from;
    m_to = to;
    // Both end points lie on the line: the widget spans them inclusively.
    setGeometry(QRect(from, to).normalized());
    update();
}

void Line::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0, Qt::SolidLine));
    painter.drawLine(m_from - pos(), m_to - pos());
}

void placeLineTwips(const Window &window, Line *line, int x1, int y1, int x2, int y2)
{
    line->setPoints({window.px(x1), window.px(y1)}, {window.px(x2), window.px(y2)});
}

} // namespace windowkit

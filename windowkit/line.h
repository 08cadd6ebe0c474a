// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QWidget>

namespace windowkit {

class Window;

// A line control: thin, solid, in the text colour, from one point to another of its container.
// It takes no focus and no clicks; what lies beyond its container's edge is cut off there.
class Line : public QWidget
{
    Q_OBJECT

public:
    explicit Line(QWidget *parent = nullptr);

    // End points in pixels of the container.
    void setPoints(const QPoint &from, const QPoint &to);
    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from;
    QPoint m_to;
};

// Places a line from (x1, y1) to (x2, y2), in twips of its container.
void placeLineTwips(const Window &window, Line *line, int x1, int y1, int x2, int y2);

} // namespace windowkit

// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "wrappedtext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

namespace windowkit {

// Breaks text into lines, then paints them one by one without wrapping again. The slices from
// wrapText keep the spaces at the breaks, and drawWrappedLines trims them. The step between lines
// comes from linePitch, given the line count and the area's height.
QStringList wrapText(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width lays the line out, so it must precede reading the line's length.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

int linePitch(const QFontMetrics &metrics, int lines, int height)
{
    const int spacing = metrics.lineSpacing();
    if (lines <= 1 || lines * spacing <= height)
        return spacing;
    // Four lines at spacing 20 in height 60 would need 80, so the pitch becomes 15; the floor of 1
    // keeps lines advancing when height is below the count.
    return qMax(1, height / lines);
}

QRect drawWrappedLines(QPainter &painter, const QWidget &widget, const QRect &area,
                       const QStringList &lines, Qt::Alignment horizontalAlignment,
                       QPalette::ColorRole role)
{
    // A painter starts in the application's direction, not its widget's.
    painter.setLayoutDirection(widget.layoutDirection());
    const QFontMetrics metrics = widget.fontMetrics();
    const int pitch = linePitch(metrics, int(lines.size()), area.height());
    int top = area.top() + (area.height() - pitch * int(lines.size())) / 2;
    const Qt::Alignment alignment = horizontalAlignment | Qt::AlignVCenter;
    // Stays null, and is returned so, when there are no lines.
    QRect covered;
    for (const QString &line : lines) {
        const QRect lineRect(area.left(), top, area.width(), pitch);
        // Spaces kept at a break would shift centred or right-aligned text.
        const QString shown = line.trimmed();
        widget.style()->drawItemText(&painter, lineRect, int(alignment | Qt::TextSingleLine),
                                     widget.palette(), widget.isEnabled(), shown, role);
        covered |= widget.style()->itemTextRect(metrics, lineRect, int(alignment),
                                                widget.isEnabled(), shown);
        top += pitch;
    }
    return covered;
}

} // namespace windowkit

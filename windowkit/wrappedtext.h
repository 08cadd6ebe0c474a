// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPalette>
#include <QRect>
#include <QStringList>

class QFont;
class QFontMetrics;
class QPainter;
class QWidget;

namespace windowkit {

// Breaks text into the lines it takes at a width, at word boundaries; a single word wider than
// the width keeps a line of its own. Joined, the lines give the text back.
QStringList wrapText(const QString &text, const QFont &font, int width);

// Distance between the baselines of consecutive lines: the font's line spacing, tightened only
// where that many lines would not fit the height otherwise.
int linePitch(const QFontMetrics &metrics, int lines, int height);

// Draws lines as one block centred vertically in area, each aligned by horizontalAlignment, with
// the widget's style and palette; returns the rectangle the text covers.
QRect drawWrappedLines(QPainter &painter, const QWidget &widget, const QRect &area,
                       const QStringList &lines, Qt::Alignment horizontalAlignment,
                       QPalette::ColorRole role);

} // namespace windowkit

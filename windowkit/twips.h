// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>
#include <QtGlobal>

namespace windowkit {

inline constexpr int kTwipsPerInch = 1440;

inline constexpr qreal kDefaultDpi = 96.0;

// Device-independent pixels for a length in twips at a logical DPI: 15 twips per pixel at 96 DPI.
// The DPI is the font DPI, so the layout grows with its text (see ARCHITECTURE.md, deliberate
// behaviour layout-follows-font-dpi); device-pixel scaling is left to Qt.
constexpr int twipsToPixels(int twips, qreal dpi)
{
    const qreal exact = twips * dpi / kTwipsPerInch;
    return exact >= 0 ? int(exact + 0.5) : -int(-exact + 0.5);
}

constexpr int pixelsToTwips(int pixels, qreal dpi)
{
    const qreal exact = pixels * kTwipsPerInch / dpi;
    return exact >= 0 ? int(exact + 0.5) : -int(-exact + 0.5);
}

inline QRect twipsToPixels(int left, int top, int width, int height, qreal dpi)
{
    return {twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi),
            twipsToPixels(height, dpi)};
}

// The primary screen's logical DPI, or 96 where there is no screen.
qreal logicalDpi();

} // namespace windowkit

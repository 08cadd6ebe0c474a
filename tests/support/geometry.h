// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// Pixels at 96 DPI, the tests' font DPI, for lengths in twips: every length the windows define is
// a multiple of 15 twips, so these are exact.
#include <QPoint>
#include <QRect>
#include <QSize>

constexpr int px(int twips)
{
    return twips / 15;
}

inline QPoint px(int x, int y)
{
    return {px(x), px(y)};
}

inline QPoint px(const QPoint &twips)
{
    return px(twips.x(), twips.y());
}

inline QSize px(const QSize &twips)
{
    return {px(twips.width()), px(twips.height())};
}

inline QRect px(const QRect &twips)
{
    return {px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())};
}

// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// Where the browser window's controls stand for a client area, in twips, as its load and resize
// handlers put them: the address panel along the top, 675 high; the address box moved by the load
// to Left 50, 15 below the label's bottom edge (Top 60 + Height 255: 330); the browser at (45,
// 675); the box and the browser as wide as the client less 100, the browser as high as the client
// less the panel's bottom edge (675) and a margin of 100; no length below nothing. The one place
// the tests write this rule. The handlers read the label's and the panel's edges back in twips
// from their pixels, which at a DPI other than 96 may round them by a twip or two: so does this.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace forms {
class BrowserWindow;
}

struct BrowserLayout
{
    QRect addressPanel;
    QRect addressBox; // its height is the box's own
    QRect webBrowser;
};

// What the handlers read of the window, in twips.
struct BrowserReadings
{
    QSize client;
    int addressBoxHeight = 315;
    int labelBottom = 60 + 255;
    int panelBottom = 675;
};

inline BrowserLayout browserLayout(const BrowserReadings &read)
{
    const int width = std::max(0, read.client.width() - 100);
    const int height = std::max(0, read.client.height() - read.panelBottom - 100);
    return {QRect(0, 0, read.client.width(), 675),
            QRect(50, read.labelBottom + 15, width, read.addressBoxHeight),
            QRect(45, 675, width, height)};
}

// What of the window's controls stands elsewhere than the rule puts it at the window's client
// size and DPI, each as "name: shown, not expected" in pixels, and any two controls of the
// address panel that overlap. Nothing while the window stands as the rule says; for a window
// that has loaded.
QStringList browserLayoutFaults(forms::BrowserWindow &window);

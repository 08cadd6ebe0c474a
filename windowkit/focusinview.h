// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

class QAbstractScrollArea;

namespace windowkit {

// The area scrolls a control inside its viewport into view, with a margin, whenever the keyboard
// moves the focus to it (Tab, Backtab, the arrow keys between answers, a shortcut), as Qt's
// QScrollArea does for its children. A click or a window's activation scrolls nothing
// (ARCHITECTURE.md, deliberate behaviour workspace-follows-focus). Lasts as long as the area.
void keepFocusInView(QAbstractScrollArea *area);

} // namespace windowkit

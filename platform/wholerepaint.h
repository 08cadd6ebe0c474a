// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

class QWidget;

namespace platform {

// Qt 6.8 on Wayland (6.8.2 checked, under GNOME's mutter 48): a window's own update request
// (QWindow::requestUpdate: Qt's GNOME title bar asks for one as the pointer and the focus come and
// go, Qt for a new scale) repaints the top-level widget alone (QWidgetWindow, QWidget::repaint()).
// Once the window holds a widget drawn through OpenGL (the engine's view), Qt's repaint manager
// then clears the window's whole area in the backing store, whose Wayland buffers have alpha, but
// draws the top-level without its opaque children (the workspace, the windows in it): they are
// left transparent where the screen does not yet show it, and show black once a later frame
// takes that part to the screen (the workspace below the browser window, restored after it was
// minimized: 732 px wide, from its bottom to the screen's). The window answers its update
// requests with the repaint a resize gives, children included (QWidgetPrivate::
// invalidateBackingStore, Qt's private widget API). tst_atspi_mutter shows it (the tests' weston
// has title bars of its own and sends no such request).
//
// For a top-level that holds children and has its native window (platform::prepareForOpenGL).
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
void repaintWholeOnUpdateRequest(QWidget *topLevel);
#else
inline void repaintWholeOnUpdateRequest(QWidget *) {}
#endif

} // namespace platform

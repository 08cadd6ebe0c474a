// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

class QWidget;

namespace platform {

// Qt 6.4: a widget drawn through OpenGL (the engine's view) that moves into a window whose native
// window is already fit for OpenGL marks that window to flush through OpenGL, but leaves its
// backing store without the OpenGL set-up to do so (QWidget::setParent). Where the surface is not
// fit, Qt makes a new native window instead. Qt 6.8 (6.8.2 checked) sets the backing store up
// itself in that case, so this is for the releases before 6.5, whose platform API it uses:
// Debian 12's Qt 6.4.2. It matters for a browser that comes before the result window's one frame
// through OpenGL (platform::drawOnceThroughOpenGL sets the backing store up the same way): a click
// within the passes after the result's first paint. The tests' walks all come after that frame,
// so none shows the fault yet; tst_webengine's and tst_desktop's rows on the frame's native
// window and its drawing through OpenGL run on every Qt.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// Before the view moves in: `topLevel` composes through OpenGL from its next frame on.
void composeThroughOpenGLBeforeTheViewMovesIn(QWidget *topLevel);
#else
inline void composeThroughOpenGLBeforeTheViewMovesIn(QWidget *) {}
#endif

} // namespace platform

// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "openglcomposition.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)

#include "openglsharing.h"

#include <QBackingStore>
#include <QWidget>
#include <QWindow>
// No public API sets a widget window to flush through OpenGL.
#include <QtWidgets/private/qwidget_p.h>
#include <qpa/qplatformbackingstore.h>

namespace platform {

void composeThroughOpenGLBeforeTheViewMovesIn(QWidget *topLevel)
{
    if (!prepareOpenGLComposition(topLevel))
        return;
    // Flushing through OpenGL from now on, not only once the view is there: the frames between
    // go out the same way as those after.
    QWidgetPrivate::get(topLevel)->usesRhiFlush = true;
}

} // namespace platform

#endif

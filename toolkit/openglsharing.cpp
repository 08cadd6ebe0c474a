// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "openglsharing.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWidget>
#include <QWindow>
#include <QtWidgets/private/qwidget_p.h>
#include <qpa/qplatformbackingstore.h>

#include <memory>

QT_BEGIN_NAMESPACE
// Exported by Qt GUI but declared in no public header; Qt WebEngine sets its context the same way.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace tk {

namespace {
std::unique_ptr<QOpenGLContext> &sharedContext()
{
    static std::unique_ptr<QOpenGLContext> context;
    return context;
}

// Before the application goes: nothing may find a context that is being destroyed.
void releaseSharedContext()
{
    if (QOpenGLContext::globalShareContext() == sharedContext().get())
        qt_gl_set_global_share_context(nullptr);
    sharedContext().reset();
}

bool openGLWorks()
{
    const QOpenGLContext *context = QOpenGLContext::globalShareContext();
    return context && context->isValid();
}
} // namespace

void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext() || !QCoreApplication::instance())
        return;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Set even where no context can be made (no GL at all): the engine then renders in software,
    // as it would had the application set up sharing at its start.
    context->create();
    qt_gl_set_global_share_context(context.get());
    sharedContext() = std::move(context);
    qAddPostRoutine(releaseSharedContext);
}

void prepareForOpenGL(QWidget *topLevel)
{
    shareOpenGLContexts();
    if (!openGLWorks() || topLevel->internalWinId())
        return;
    // Makes the widget's QWindow without its native window, which show() creates with this type.
    topLevel->setAttribute(Qt::WA_NativeWindow);
    topLevel->windowHandle()->setSurfaceType(QSurface::OpenGLSurface);
}

void composeThroughOpenGL(QWidget *widget)
{
    // Qt sets up composing through OpenGL only for a window that holds an OpenGL widget when its
    // native window is made; for one that gets such a widget later, it makes a new native window.
    // A window made ready for OpenGL gets its composition here instead, through the platform
    // backing store (Qt's platform API, as Debian 12's Qt 6.4 has it).
    QWidget *topLevel = widget->window();
    const QWindow *window = topLevel->windowHandle();
    QBackingStore *store = topLevel->backingStore();
    if (!window || window->surfaceType() != QSurface::OpenGLSurface || !store || !store->handle() ||
        composesThroughOpenGL(topLevel))
        return;
    if (!store->handle()->rhi())
        store->handle()->setRhiConfig(
            QPlatformBackingStoreRhiConfig(QPlatformBackingStoreRhiConfig::OpenGL));
    // Qt's widgets flush a window through its backing store's OpenGL only once it holds an
    // OpenGL widget; until then its frames would still go out in software.
    if (store->handle()->rhi())
        QWidgetPrivate::get(topLevel)->usesRhiFlush = true;
}

void drawOnceThroughOpenGL(QWidget *widget)
{
    QWidget *topLevel = widget->window();
    if (composesThroughOpenGL(topLevel))
        return;
    composeThroughOpenGL(topLevel);
    if (!composesThroughOpenGL(topLevel))
        return;
    topLevel->repaint();
    QWidgetPrivate::get(topLevel)->usesRhiFlush = false;
}

bool composesThroughOpenGL(const QWidget *widget)
{
    const QWidget *topLevel = widget->window();
    const QBackingStore *store = topLevel->backingStore();
    return store && store->handle() && store->handle()->rhi() &&
           QWidgetPrivate::get(topLevel)->usesRhiFlush;
}

} // namespace tk

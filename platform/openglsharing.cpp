// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "openglsharing.h"

#include "openglcomposition.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWidget>
#include <QWindow>
// No public API tells whether a widget window flushes through OpenGL, or lets one frame do so.
#include <QtWidgets/private/qwidget_p.h>
#include <qpa/qplatformbackingstore.h>

#include <memory>

QT_BEGIN_NAMESPACE
// Exported by Qt GUI but declared in no public header; Qt WebEngine sets its context the same way.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace platform {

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

namespace {
// The backing store's OpenGL for `window`, null while it has none; Qt 6.5 and later keep one a
// window.
QRhi *rhiOf(QPlatformBackingStore *store, QWindow *window)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    Q_UNUSED(window);
    return store->rhi();
#else
    return window ? store->rhi(window) : nullptr;
#endif
}
} // namespace

bool prepareOpenGLComposition(QWidget *topLevel)
{
    QWindow *window = topLevel->windowHandle();
    QBackingStore *store = topLevel->backingStore();
    if (!window || window->surfaceType() != QSurface::OpenGLSurface || !store || !store->handle())
        return false;
    const QPlatformBackingStoreRhiConfig config(QPlatformBackingStoreRhiConfig::OpenGL);
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (!rhiOf(store->handle(), window))
        store->handle()->setRhiConfig(config);
#else
    store->handle()->createRhi(window, config);
#endif
    return rhiOf(store->handle(), window);
}

void composeThroughOpenGL(QWidget *widget)
{
    QWidget *topLevel = widget->window();
    if (!composesThroughOpenGL(topLevel))
        composeThroughOpenGLBeforeTheViewMovesIn(topLevel);
}

void drawOnceThroughOpenGL(QWidget *widget)
{
    QWidget *topLevel = widget->window();
    if (composesThroughOpenGL(topLevel) || !prepareOpenGLComposition(topLevel))
        return;
    QWidgetPrivate *d = QWidgetPrivate::get(topLevel);
    d->usesRhiFlush = true;
    topLevel->repaint();
    d->usesRhiFlush = false;
}

bool composesThroughOpenGL(const QWidget *widget)
{
    const QWidget *topLevel = widget->window();
    const QBackingStore *store = topLevel->backingStore();
    return store && store->handle() && QWidgetPrivate::get(topLevel)->usesRhiFlush &&
           rhiOf(store->handle(), topLevel->windowHandle());
}

} // namespace platform

// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "openglsharing.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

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

} // namespace tk

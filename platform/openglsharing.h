// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace platform {

// The web engine draws through OpenGL contexts that share their resources with one global
// context. Qt::AA_ShareOpenGLContexts set before the application makes Qt create that context
// during start-up, which loads the GL driver before the first window; this creates it later, when
// called (ARCHITECTURE.md, deliberate behaviour opengl-after-intro). Does nothing once the context
// exists, or where OpenGL is not available (the engine then composites in software).
void shareOpenGLContexts();

// Before `topLevel`'s native window exists: makes it one that OpenGL can draw into, where OpenGL
// works. A window holding the engine's view needs that, and Qt replaces a native window made
// without it when the view moves in: the window manager and the user would see one window go and
// another come, not maximized any more. The window still paints in software until then.
void prepareForOpenGL(QWidget *topLevel);

// Sets up `topLevel`'s backing store to compose through OpenGL, where prepareForOpenGL() made its
// native window fit for it; it still flushes in software until told otherwise. Whether it could.
bool prepareOpenGLComposition(QWidget *topLevel);

// Before the engine's view moves into `widget`'s window, at the latest right before: that window
// composes its contents through OpenGL from its next frame on, in the native window
// prepareForOpenGL() made ready for it. Qt does this itself as the view moves in, but for the
// releases listed in platform/openglcomposition.h.
void composeThroughOpenGL(QWidget *widget);

// Where the window is on screen and not yet composed through OpenGL: draws one frame of it that
// way now, which sets up that composition (its pipelines, the driver's shaders for them), and
// goes on in software. The first frame composeThroughOpenGL() brings then does not wait for that.
void drawOnceThroughOpenGL(QWidget *widget);

// Whether `widget`'s window composes its frames through OpenGL.
bool composesThroughOpenGL(const QWidget *widget);

} // namespace platform

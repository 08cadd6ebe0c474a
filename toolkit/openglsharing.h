// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

namespace tk {

// The web engine draws through OpenGL contexts that share their resources with one global
// context. Qt::AA_ShareOpenGLContexts set before the application makes Qt create that context
// during start-up, which loads the GL driver before the first window; this creates it when the
// engine is about to load instead. Does nothing once the context exists, or where OpenGL is not
// available (the engine then composites in software).
void shareOpenGLContexts();

} // namespace tk

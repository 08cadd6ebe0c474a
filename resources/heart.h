// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QImage>

namespace resources {

// The heart icon's two images, 16 x 16 and 32 x 32: red heart, grey right-hand edge,
// transparent background.
QImage heartImage(int size);

QIcon heartIcon();

} // namespace resources

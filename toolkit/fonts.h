#pragma once

#include <QFont>

namespace tk {

// A font as the window definitions give it: face, size in points, weight (400 or 700), italic.
struct FontSpec
{
    const char *face = "MS Sans Serif";
    qreal points = 8.25;
    int weight = 400;
    bool italic = false;
};

inline constexpr FontSpec kDefaultFont{};

QFont toQFont(const FontSpec &spec);

// "MS Sans Serif" does not exist on Linux: map it to a metric-compatible face that the set-up
// installs, so every size and weight keeps its place in the layout.
void registerFontSubstitutes();

} // namespace tk

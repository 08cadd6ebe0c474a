// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

#include <thread>

namespace windowkit {

// A font as the window definitions give it: face, size in points, weight (400 or 700), italic.
struct FontSpec
{
    const char *face = "MS Sans Serif";
    qreal points = 8.25;
    int weight = 400;
    bool italic = false;
};

inline constexpr FontSpec kDefaultFont{};

QFont toQFont(const FontSpec &definition);

// "MS Sans Serif" does not exist on Linux: map it to a metric-compatible face that the set-up
// installs, so every size and weight keeps its place in the layout.
void registerFontSubstitutes();

// Reads the system's font configuration on a second thread while the application connects to the
// display and builds the first window, so the first text drawn does not wait for it. Qt's font
// database is still filled on the GUI thread, where the first text needs it: filled on the
// second thread, it lay in that thread's own heap, 90 KiB more at the first frame for a
// few milliseconds (docs/ARCHITECTURE.md, deliberate behaviour lean-first-window). Waits for the
// thread when destroyed.
class FontConfigurationPreload
{
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload &) = delete;
    FontConfigurationPreload &operator=(const FontConfigurationPreload &) = delete;

private:
    std::thread m_thread;
};

} // namespace windowkit

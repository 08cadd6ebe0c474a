// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

#include <future>
#include <thread>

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

QFont toQFont(const FontSpec &definition);

// "MS Sans Serif" does not exist on Linux: map it to a metric-compatible face that the set-up
// installs, so every size and weight keeps its place in the layout.
void registerFontSubstitutes();

// Reads the system's font configuration on a second thread while the application connects to the
// display and builds the first window, then fills Qt's font database there once the application
// exists, so the first text drawn does not wait for either. Waits for the thread when destroyed.
class FontConfigurationPreload
{
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload &) = delete;
    FontConfigurationPreload &operator=(const FontConfigurationPreload &) = delete;

    // Call once the QGuiApplication exists.
    void applicationCreated();
    // Call before the QGuiApplication goes: the thread may still be using its font database.
    void wait();

private:
    std::promise<bool> m_application;
    bool m_announced = false;
    std::thread m_thread;
};

} // namespace tk

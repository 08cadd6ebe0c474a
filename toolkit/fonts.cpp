// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <utility>

#include <fontconfig/fontconfig.h>

namespace tk {

QFont toQFont(const FontSpec &definition)
{
    QFont font(QString::fromLatin1(definition.face));
    font.setPointSizeF(definition.points);
    font.setWeight(definition.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(definition.italic);
    return font;
}

void registerFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});
}

FontConfigurationPreload::FontConfigurationPreload()
{
    // Both steps are safe to race with the GUI thread: fontconfig keeps whichever configuration
    // is loaded first, and Qt's font database locks itself.
    m_thread = std::thread([application = m_application.get_future()]() mutable {
        FcInit();
        if (application.get())
            QFontDatabase::families();
    });
}

void FontConfigurationPreload::applicationCreated()
{
    if (!std::exchange(m_announced, true))
        m_application.set_value(true);
}

void FontConfigurationPreload::wait()
{
    if (!std::exchange(m_announced, true))
        m_application.set_value(false);
    if (m_thread.joinable())
        m_thread.join();
}

FontConfigurationPreload::~FontConfigurationPreload()
{
    wait();
}

} // namespace tk

// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace windowkit {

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
    // Safe to race with the GUI thread: fontconfig keeps whichever configuration is loaded
    // first.
    : m_thread([] { FcInit(); })
{}

FontConfigurationPreload::~FontConfigurationPreload()
{
    m_thread.join();
}

} // namespace windowkit

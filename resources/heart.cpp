// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "heart.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <stdexcept>

// The two images are pixel art; keeping them as XPM text keeps them readable and diffable.
#include "heart.xpm.h"

namespace resources {

namespace {

// The images are decoded while compiling, not by Qt's XPM reader at start-up: the C library's
// scanf it parses with is code the first window would page in for one icon (docs/
// ARCHITECTURE.md, deliberate behaviour lean-first-window). A text the decoder does not read fails
// the build. It reads what the two images use: one character per pixel, colours "#RRGGBB" or None.
constexpr int xpmNumber(const char *&text)
{
    while (*text == ' ')
        ++text;
    if (*text < '0' || *text > '9')
        throw std::invalid_argument("XPM: a number was expected");
    int value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10 + (*text++ - '0');
    return value;
}

constexpr int hexDigit(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    throw std::invalid_argument("XPM: not a hexadecimal digit");
}

constexpr bool sameText(const char *a, const char *b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// "k c #RRGGBB" or "k c None", one colour line.
constexpr QRgb xpmColour(const char *line)
{
    if (line[0] == '\0' || line[1] != ' ' || line[2] != 'c' || line[3] != ' ')
        throw std::invalid_argument("XPM: a colour line is \"<char> c <colour>\"");
    const char *colour = line + 4;
    if (sameText(colour, "None"))
        return 0;
    if (colour[0] != '#' || !colour[1] || !colour[2] || !colour[3] || !colour[4] || !colour[5] ||
        !colour[6] || colour[7])
        throw std::invalid_argument("XPM: a colour is #RRGGBB or None");
    QRgb argb = 0xff000000;
    for (int i = 1; i <= 6; ++i)
        argb |= QRgb(hexDigit(colour[i])) << (4 * (6 - i));
    return argb;
}

template <int Side> constexpr std::array<QRgb, Side * Side> decodeXpm(const char *const *xpm)
{
    const char *header = xpm[0];
    const int width = xpmNumber(header), height = xpmNumber(header);
    const int colours = xpmNumber(header), charsPerPixel = xpmNumber(header);
    if (width != Side || height != Side || charsPerPixel != 1 || colours < 1 || colours > 16)
        throw std::invalid_argument("XPM: not a square image of one character per pixel");
    std::array<char, 16> keys{};
    std::array<QRgb, 16> values{};
    for (int i = 0; i < colours; ++i) {
        keys[i] = xpm[1 + i][0];
        values[i] = xpmColour(xpm[1 + i]);
    }
    std::array<QRgb, Side * Side> pixels{};
    for (int y = 0; y < Side; ++y) {
        const char *row = xpm[1 + colours + y];
        for (int x = 0; x < Side; ++x) {
            int found = -1;
            for (int i = 0; i < colours && row[x]; ++i) {
                if (keys[i] == row[x])
                    found = i;
            }
            if (found < 0)
                throw std::invalid_argument("XPM: a pixel of no colour, or a short row");
            pixels[y * Side + x] = values[found];
        }
        if (row[Side])
            throw std::invalid_argument("XPM: a long row");
    }
    return pixels;
}

constexpr std::array<QRgb, 16 * 16> kHeart16 = decodeXpm<16>(heart_16_xpm);
constexpr std::array<QRgb, 32 * 32> kHeart32 = decodeXpm<32>(heart_32_xpm);

template <std::size_t Pixels> QImage wrap(const std::array<QRgb, Pixels> &pixels, int side)
{
    // Read-only data: Qt copies it on the first write. Every pixel is opaque or wholly
    // transparent, so the colours are already premultiplied: the format the painter draws
    // without converting.
    return QImage(reinterpret_cast<const uchar *>(pixels.data()), side, side,
                  QImage::Format_ARGB32_Premultiplied);
}

// The heart at any size without blending, so every pixel keeps one of the icon's colours: a
// whole multiple of an image is an exact enlargement, any other size is scaled pixel by pixel
// from the image nearer in size. Qt's own icon would smooth the 32 image down to an 18-pixel
// title bar and blur it.
QImage crispHeart(int side)
{
    side = qMax(side, 1);
    const int from = side % 32 == 0 ? 32 : side % 16 == 0 || side <= 24 ? 16 : 32;
    const QImage source = heartImage(from);
    if (side == from)
        return source;
    return source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

class HeartIconEngine final : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const qreal logicalSide = qMin(rect.width(), rect.height());
        QImage image = crispHeart(qRound(logicalSide * dpr));
        image.setDevicePixelRatio(dpr);
        QRectF target(0, 0, logicalSide, logicalSide);
        target.moveCenter(QRectF(rect).center());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(target, image);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(crispHeart(qMin(size.width(), size.height())));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    // The two images and their double and triple: what the window system picks from.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {32, 32}, {48, 48}, {64, 64}};
    }

    QIconEngine *clone() const override { return new HeartIconEngine; }
    QString key() const override { return QStringLiteral("rosequill-heart"); }
};
} // namespace

QImage heartImage(int size)
{
    return size <= 16 ? wrap(kHeart16, 16) : wrap(kHeart32, 32);
}

QIcon heartIcon()
{
    return QIcon(new HeartIconEngine);
}

} // namespace resources

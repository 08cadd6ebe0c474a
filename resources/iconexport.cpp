// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Build-time tool: writes the Windows icon from the heart's two XPM images, so the pixel art
// has one source of truth.
//
//   rosequill_iconexport OUTDIR
//
// OUTDIR/rosequill.ico        both images, 4 bits per pixel plus AND mask
#include "resources/heart.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QtEndian>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace {

// The standard 16-colour palette in its Windows order; the heart's red (9) and grey (8) are in it.
constexpr std::array<QRgb, 16> kVgaPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

bool isTransparent(QRgb pixel)
{
    const int alpha = qAlpha(pixel);
    if (alpha != 0 && alpha != 255)
        throw std::runtime_error("the heart has a half-transparent pixel");
    return alpha == 0;
}

int paletteIndex(QRgb pixel)
{
    for (int i = 0; i < int(kVgaPalette.size()); ++i) {
        if (kVgaPalette[i] == (pixel & 0xFFFFFF))
            return i;
    }
    // Approximating would change the picture silently; a new colour needs a new decision.
    throw std::runtime_error(QStringLiteral("colour #%1 is not in the 16-colour palette")
                                 .arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                 .toStdString());
}

void appendLE16(QByteArray &out, quint16 value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void appendLE32(QByteArray &out, quint32 value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

int paddedRowBytes(int bits)
{
    return (bits + 31) / 32 * 4;
}

// One icon image: BITMAPINFOHEADER (double height: colour bitmap over mask), palette,
// 4-bit colour rows bottom-up, then the 1-bit AND mask (1 = transparent).
QByteArray iconImageData(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int colourRow = paddedRowBytes(width * 4);
    const int maskRow = paddedRowBytes(width);

    QByteArray out;
    appendLE32(out, 40);
    appendLE32(out, quint32(width));
    appendLE32(out, quint32(height * 2));
    appendLE16(out, 1); // planes
    appendLE16(out, 4); // bits per pixel
    appendLE32(out, 0); // BI_RGB
    appendLE32(out, quint32((colourRow + maskRow) * height));
    appendLE32(out, 0);
    appendLE32(out, 0);
    appendLE32(out, 16); // colours used
    appendLE32(out, 0);
    for (QRgb colour : kVgaPalette)
        appendLE32(out, colour); // RGBQUAD is blue, green, red, 0 in memory

    QByteArray colours(colourRow * height, '\0');
    QByteArray mask(maskRow * height, '\0');
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (isTransparent(pixel)) {
                // Black under a set mask bit: the screen shows through unchanged.
                mask[row * maskRow + x / 8] |= char(0x80 >> (x % 8));
                continue;
            }
            const int index = paletteIndex(pixel);
            colours[row * colourRow + x / 2] |= char(x % 2 ? index : index << 4);
        }
    }
    out.append(colours);
    out.append(mask);
    return out;
}

QByteArray icoFile(const QList<QImage> &images)
{
    QByteArray out;
    appendLE16(out, 0);
    appendLE16(out, 1); // icon, not cursor
    appendLE16(out, quint16(images.size()));

    QList<QByteArray> data;
    quint32 offset = 6 + 16 * quint32(images.size());
    for (const QImage &image : images) {
        data.append(iconImageData(image));
        out.append(char(image.width()));
        out.append(char(image.height()));
        out.append(char(16)); // colours in the palette
        out.append('\0');
        appendLE16(out, 1);
        appendLE16(out, 4);
        appendLE32(out, quint32(data.last().size()));
        appendLE32(out, offset);
        offset += quint32(data.last().size());
    }
    for (const QByteArray &image : data)
        out.append(image);
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    try {
        writeFile(outDir + QStringLiteral("/rosequill.ico"),
                  icoFile({resources::heartImage(32), resources::heartImage(16)}));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The heart's derived files. The hicolor icons: the scalable heart loads cleanly in Qt's own SVG
// renderer, and every PNG is that heart rendered at its size (by librsvg, at build time), in the
// heart's colours; an enlarged bitmap or a stale rendering differs by far more than two
// renderers' smoothing of the same edges. The Windows icon holds the two drawn images at 4 bits
// per pixel over the standard 16-colour palette and reads back pixel for pixel. The drawn images
// themselves, as the program decodes them, are red on transparent with their grey edge.
#include "resources/heart.h"
#include "resources/heart.xpm.h"

#include "bytes.h"
#include "support/guardedtest.h"
#include "support/qtmessages.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {
const QString kIconDir = QStringLiteral(ROSEQUILL_ICON_DIR);
const QString kIconSvg = QStringLiteral(ROSEQUILL_ICON_SVG);
const QString kDesktopId = QStringLiteral(ROSEQUILL_DESKTOP_ID);

// Measured between librsvg's and Qt's renderings of the heart: alpha differs by at most 44 on an
// edge pixel, colour by at most 13. A step of a whole-pixel enlargement, or an edge moved by a
// pixel, differs by up to 255.
constexpr int kAlphaTolerance = 64;
constexpr int kColourTolerance = 32;

// Transparent pixels compare equal whatever colour they carry underneath.
QRgb normalised(QRgb pixel)
{
    return qAlpha(pixel) == 0 ? 0u : pixel;
}

// The first pixel where the two images differ, or an empty string.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = normalised(actual.pixel(x, y));
            const QRgb e = normalised(expected.pixel(x, y));
            if (a != e)
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(e, 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

QString hex(QRgb pixel)
{
    return QStringLiteral("#%1").arg(pixel, 8, 16, QLatin1Char('0'));
}

QImage renderedSvg(int size)
{
    QSvgRenderer renderer(kIconSvg);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A mix of the heart's red (255, 0, 0) and grey (128, 128, 128), as smoothing where the two meet
// gives: green and blue equal, red falling by 127 as they rise by 128.
bool isHeartColour(QRgb pixel)
{
    const int green = qGreen(pixel);
    return std::abs(green - qBlue(pixel)) <= 4 &&
           std::abs(qRed(pixel) - (255 - green * 127 / 128)) <= 4;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void scalableIconIsCleanSvg()
    {
        QtMessageRecorder messages;
        QSvgRenderer renderer(kIconSvg);
        QVERIFY2(renderer.isValid(), qPrintable(kIconSvg));
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 32, 32));
        const QImage image = renderedSvg(64);
        QCOMPARE(messages.take(), QStringList());
        // Transparent corners, the notch between the lobes and the point at the bottom centre.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(63, 63)), 0);
        QCOMPARE(qAlpha(image.pixel(32, 0)), 0);
        QCOMPARE(image.pixel(32, 32), qRgb(255, 0, 0));
    }

    void hicolorPng_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d px", size) << size;
    }

    void hicolorPng()
    {
        QFETCH(int, size);
        const QString path =
            QStringLiteral("%1/hicolor/%2x%2/apps/%3.png").arg(kIconDir).arg(size).arg(kDesktopId);
        QImageReader reader(path, "png");
        QImage png = reader.read();
        QVERIFY2(!png.isNull(), qPrintable(path + QStringLiteral(": ") + reader.errorString()));
        png = png.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(png.size(), QSize(size, size));

        const QImage svg = renderedSvg(size);
        bool red = false, grey = false, smoothed = false;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = png.pixel(x, y);
                const QRgb expected = svg.pixel(x, y);
                const QString where = QStringLiteral("(%1, %2): %3, Qt renders %4")
                                          .arg(x)
                                          .arg(y)
                                          .arg(hex(pixel), hex(expected));
                QVERIFY2(std::abs(qAlpha(pixel) - qAlpha(expected)) <= kAlphaTolerance,
                         qPrintable(QStringLiteral("not the scalable heart at ") + where));
                if (qAlpha(pixel) >= 128 && qAlpha(expected) >= 128) {
                    QVERIFY2(std::abs(qRed(pixel) - qRed(expected)) <= kColourTolerance &&
                                 std::abs(qGreen(pixel) - qGreen(expected)) <= kColourTolerance &&
                                 std::abs(qBlue(pixel) - qBlue(expected)) <= kColourTolerance,
                             qPrintable(QStringLiteral("another colour at ") + where));
                    QVERIFY2(isHeartColour(pixel),
                             qPrintable(QStringLiteral("not the heart's colours at ") + where));
                }
                red |= pixel == qRgb(255, 0, 0);
                grey |= qAlpha(pixel) >= 192 && qGreen(pixel) >= 112;
                smoothed |= qAlpha(pixel) > 0 && qAlpha(pixel) < 255;
            }
        }
        QVERIFY2(red && grey, "the red heart and its grey edge both show");
        QVERIFY2(smoothed, "smooth edges, not an enlarged 1-bit mask");
    }

    void icoReadsBackAsTheTwoImages()
    {
        QImageReader reader(kIconDir + QStringLiteral("/rosequill.ico"), "ico");
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        QCOMPARE(reader.imageCount(), 2);
        QList<int> sizes;
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            sizes << image.width();
            const QString difference = firstDifference(
                image.convertToFormat(QImage::Format_ARGB32),
                resources::heartImage(image.width()).convertToFormat(QImage::Format_ARGB32));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, QList<int>({16, 32}));
    }

    // The reader above accepts any depth; the file must be the 16-colour kind.
    void icoImagesAreFourBitWithMask()
    {
        const QByteArray ico = readFile(kIconDir + QStringLiteral("/rosequill.ico"));
        QVERIFY(ico.size() >= 6);
        QCOMPARE(le16(ico, 0), quint16(0));
        QCOMPARE(le16(ico, 2), quint16(1));
        QCOMPARE(le16(ico, 4), quint16(2));
        const quint32 standardPalette[16] = {
            0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
        };
        for (int i = 0; i < 2; ++i) {
            const int entry = 6 + 16 * i;
            QVERIFY(ico.size() >= entry + 16);
            const int size = quint8(ico[entry]);
            QCOMPARE(quint8(ico[entry + 1]), quint8(size));
            QCOMPARE(quint8(ico[entry + 2]), quint8(16)); // colour count
            QCOMPARE(le16(ico, entry + 4), quint16(1));   // planes
            QCOMPARE(le16(ico, entry + 6), quint16(4));   // bits per pixel
            const quint32 length = le32(ico, entry + 8);
            const quint32 offset = le32(ico, entry + 12);
            QVERIFY(offset + length <= quint32(ico.size()));

            const quint32 colourRows = quint32((size * 4 + 31) / 32 * 4 * size);
            const quint32 maskRows = quint32((size + 31) / 32 * 4 * size);
            QCOMPARE(length, 40 + 16 * 4 + colourRows + maskRows);
            const int bmp = int(offset);
            QCOMPARE(le32(ico, bmp), quint32(40));
            QCOMPARE(le32(ico, bmp + 4), quint32(size));
            QCOMPARE(le32(ico, bmp + 8), quint32(2 * size)); // colours over mask
            QCOMPARE(le16(ico, bmp + 14), quint16(4));
            QCOMPARE(le32(ico, bmp + 16), quint32(0)); // uncompressed
            for (int c = 0; c < 16; ++c)
                QCOMPARE(le32(ico, bmp + 40 + 4 * c), standardPalette[c]);
        }
    }

    void heartImages_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("16 x 16") << 16;
        QTest::newRow("32 x 32") << 32;
    }

    void heartImages()
    {
        QFETCH(int, size);
        const QImage image = resources::heartImage(size);
        QCOMPARE(image.size(), QSize(size, size));
        // The program decodes the XPM text itself: it must read it as Qt's XPM reader does.
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                 QImage(size == 16 ? heart_16_xpm : heart_32_xpm)
                     .convertToFormat(QImage::Format_ARGB32));
        const QRgb red = qRgb(255, 0, 0), grey = qRgb(128, 128, 128);
        int redCount = 0, greyCount = 0;
        for (int y = 0; y < size; ++y) {
            int rightmost = -1;
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                QCOMPARE(qAlpha(pixel), 255); // a 1-bit mask: opaque or transparent
                const QRgb colour = pixel | 0xff000000;
                QVERIFY2(colour == red || colour == grey,
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                rightmost = x;
                redCount += colour == red;
                greyCount += colour == grey;
            }
            for (int x = 0; x < size; ++x) {
                if ((image.pixel(x, y) | 0xff000000) == grey && qAlpha(image.pixel(x, y)))
                    QVERIFY2(x == rightmost && x >= size / 2, "grey only on the right outline");
            }
            // Every row of the heart ends in its grey edge: the shadow runs down to the point.
            if (rightmost >= 0)
                QCOMPARE(image.pixel(rightmost, y) | 0xff000000, grey);
        }
        QVERIFY(redCount > size * size / 2); // the heart fills nearly the whole image
        QVERIFY(greyCount >= size / 2);
        // Transparent corners, and a point at the bottom centre.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, 0)), 0); // the notch between the lobes
    }

    void heartIconHoldsBothImages()
    {
        const QIcon icon = resources::heartIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        QCOMPARE(icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32),
                 resources::heartImage(16).convertToFormat(QImage::Format_ARGB32));
    }
};

ROSEQUILL_TEST_MAIN(TestIcons)
#include "tst_icons.moc"

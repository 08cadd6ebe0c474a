// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The heart's derived files against its two drawn images: the hicolor PNGs keep the heart's
// colours and grow by whole pixels; the Windows icon holds both images at 4 bits per pixel over
// the standard 16-colour palette and reads back pixel for pixel.
#include "resources/heart.h"

#include "bytes.h"

#include <QImage>
#include <QImageReader>
#include <QTest>

#include <algorithm>

namespace {
const QString kIconDir = QStringLiteral(ROSEQUILL_ICON_DIR);
const QString kDesktopId = QStringLiteral(ROSEQUILL_DESKTOP_ID);

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGrey = qRgb(128, 128, 128);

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

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void hicolorPng_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("sourceSize");
        QTest::newRow("16 px: the small image") << 16 << 16;
        QTest::newRow("32 px: the large image") << 32 << 32;
        QTest::newRow("48 px: 1.5 times the large image") << 48 << 32;
        QTest::newRow("64 px: twice the large image") << 64 << 32;
        QTest::newRow("128 px: four times the large image") << 128 << 32;
        QTest::newRow("256 px: eight times the large image") << 256 << 32;
    }

    void hicolorPng()
    {
        QFETCH(int, size);
        QFETCH(int, sourceSize);
        const QString path =
            QStringLiteral("%1/hicolor/%2x%2/apps/%3.png").arg(kIconDir).arg(size).arg(kDesktopId);
        QImage png(path);
        QVERIFY2(!png.isNull(), qPrintable(path));
        png = png.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(png.size(), QSize(size, size));

        const QImage source = rq::heartImage(sourceSize).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(source.size(), QSize(sourceSize, sourceSize));
        bool seen[3] = {};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = png.pixel(x, y);
                const bool transparent = qAlpha(pixel) == 0;
                QVERIFY2(transparent || qAlpha(pixel) == 255,
                         qPrintable(QStringLiteral("half-transparent at (%1, %2)").arg(x).arg(y)));
                QVERIFY2(transparent || pixel == kRed || pixel == kGrey,
                         qPrintable(QStringLiteral("foreign colour #%1 at (%2, %3)")
                                        .arg(pixel, 8, 16, QLatin1Char('0'))
                                        .arg(x)
                                        .arg(y)));
                seen[transparent ? 0 : pixel == kRed ? 1 : 2] = true;
                // Whole-pixel enlargement: a copy of the source pixel that covers this one.
                const QRgb covering = source.pixel(x * sourceSize / size, y * sourceSize / size);
                QVERIFY2(normalised(pixel) == normalised(covering),
                         qPrintable(QStringLiteral("(%1, %2) is not a copy of source (%3, %4)")
                                        .arg(x)
                                        .arg(y)
                                        .arg(x * sourceSize / size)
                                        .arg(y * sourceSize / size)));
            }
        }
        QVERIFY2(seen[0] && seen[1] && seen[2], "transparency, red and grey all appear");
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
                rq::heartImage(image.width()).convertToFormat(QImage::Format_ARGB32));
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
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"

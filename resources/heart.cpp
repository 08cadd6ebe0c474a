// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "heart.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

// The two images are pixel art; keeping them as XPM text keeps them readable and diffable, and
// Qt reads XPM without an image-format plugin.
#include "heart.xpm.h"

namespace rq {

namespace {
// The heart at any size without blending, so every pixel keeps one of the icon's colours: a
// whole multiple of an image is an exact enlargement, any other size is scaled pixel by pixel
// from the image nearer in size. Qt's own icon would smooth the 32 image down to an 18-pixel
// title bar and blur it.
QImage crispHeart(int side)
{
    side = qMax(side, 1);
    const int from = side % 32 == 0 ? 32 : side % 16 == 0 || side <= 24 ? 16 : 32;
    const QImage source = heartImage(from).convertToFormat(QImage::Format_ARGB32);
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
    return QImage(size <= 16 ? heart_16_xpm : heart_32_xpm);
}

QIcon heartIcon()
{
    return QIcon(new HeartIconEngine);
}

} // namespace rq

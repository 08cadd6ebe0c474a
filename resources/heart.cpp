#include "heart.h"

#include <QPixmap>

// The two images are pixel art; keeping them as XPM text keeps them readable and diffable, and
// Qt reads XPM without an image-format plugin.
#include "heart.xpm.h"

namespace rq {

QImage heartImage(int size)
{
    return QImage(size <= 16 ? heart_16_xpm : heart_32_xpm);
}

QIcon heartIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(heartImage(16)));
    icon.addPixmap(QPixmap::fromImage(heartImage(32)));
    return icon;
}

} // namespace rq

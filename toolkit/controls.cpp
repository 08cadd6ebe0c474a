#include "controls.h"

#include "window.h"

#include <QKeyEvent>
#include <QPainter>

namespace tk {

namespace {
// Enter presses a focused command button as space does, without making it the default button.
class CommandButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};
} // namespace

QLabel *createLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QPushButton *createCommandButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new CommandButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void placeTwips(const Window &window, QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(window.pxRect(left, top, width, height));
}

void setControlFont(QWidget *control, const FontSpec &font)
{
    control->setFont(toQFont(font));
}

QString arrayElementName(const QString &name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

ImageBox::ImageBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace tk

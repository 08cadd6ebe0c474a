// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "controls.h"

#include "commandbutton.h"
#include "line.h"
#include "window.h"

#include <QEvent>
#include <QPainter>

namespace windowkit {

// Builds a window's controls from their definitions and gives them their name, font and place. The
// overloads that take a ControlDefinition work out the object name with nameOf(), create the
// control as a child of the parent, and pass labels, buttons and images through placed() for font
// and geometry. Twips become pixels through the Window, so the same window must serve controls
// that are laid out together. Panels and lines bypass placed(): a panel takes its width from its
// parent, and a line is given by two end points.
QLabel *createLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    // Left to itself, QLabel guesses the format from the text, and a caption that looks like
    // markup would be drawn as rich text.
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
    // In a QDialog, push buttons start out as auto-default, so Enter could press one that was
    // never made the default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void placeTwips(const Window &window, QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(window.pxRect(left, top, width, height));
}

void placeTwips(const Window &window, QWidget *control, const QRect &twips)
{
    placeTwips(window, control, twips.x(), twips.y(), twips.width(), twips.height());
}

void setControlFont(QWidget *control, const FontSpec &font)
{
    control->setFont(toQFont(font));
}

namespace {
class TopAlignedPanel final : public QWidget
{
public:
    TopAlignedPanel(QWidget *parent, int height) : QWidget(parent), m_height(height)
    {
        parent->installEventFilter(this);
        // Takes the parent's present width at once, since the filter only hears of later resizes.
        follow();
    }

protected:
    // Installed after the window's own filter, so it runs first: the panel has its new width
    // before the window's resize handler looks at it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt has already stored the parent's new size when it sends the resize event, so follow()
        // reads the new width here.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            follow();
        // The event must go on to the parent, whose own resize handling still has to run.
        return false;
    }

private:
    void follow() { setGeometry(0, 0, parentWidget()->width(), m_height); }

    int m_height = 0;
};
} // namespace

QWidget *createTopAlignedPanel(QWidget *parent, const QString &name, int height)
{
    auto *panel = new TopAlignedPanel(parent, height);
    panel->setObjectName(name);
    return panel;
}

QString arrayElementName(const QString &name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

namespace {
QString nameOf(const ControlDefinition &definition)
{
    const QString name = QString::fromLatin1(definition.name);
    // Only a negative index, the default, means a control outside an array. Index 0 is a real
    // element: "Option1" stays as it is at -1 and becomes "Option1(0)" at 0.
    return definition.index < 0 ? name : arrayElementName(name, definition.index);
}

template <typename Control>
Control *placed(const Window &window, Control *control, const ControlDefinition &definition)
{
    // Without a font in the definition none is set, so the control goes on inheriting its
    // parent's.
    if (definition.font)
        setControlFont(control, *definition.font);
    placeTwips(window, control, definition.twips);
    return control;
}
} // namespace

QLabel *createLabel(const Window &window, QWidget *parent, const ControlDefinition &definition)
{
    return placed(window,
                  createLabel(parent, nameOf(definition), QString::fromLatin1(definition.caption)),
                  definition);
}

QPushButton *createCommandButton(const Window &window, QWidget *parent,
                                 const ControlDefinition &definition)
{
    return placed(
        window,
        createCommandButton(parent, nameOf(definition), QString::fromLatin1(definition.caption)),
        definition);
}

QWidget *createTopAlignedPanel(const Window &window, QWidget *parent,
                               const ControlDefinition &definition)
{
    return createTopAlignedPanel(parent, nameOf(definition), window.px(definition.twips.height()));
}

ImageBox *createImage(const Window &window, QWidget *parent, const ControlDefinition &definition)
{
    auto *image = new ImageBox(parent);
    image->setObjectName(nameOf(definition));
    return placed(window, image, definition);
}

Line *createLine(const Window &window, QWidget *parent, const ControlDefinition &definition)
{
    auto *line = new Line(parent);
    line->setObjectName(nameOf(definition));
    // The rectangle only carries four numbers here. Width and height are x2 and y2, so QRect(100,
    // 200, 900, 200) is a level line from (100, 200) to (900, 200), not a box 900 wide.
    const QRect &ends = definition.twips;
    placeLineTwips(window, line, ends.x(), ends.y(), ends.width(), ends.height());
    return line;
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
    // Stretches both axes independently, without keeping the proportions: a 16 by 16 picture in a
    // 64 by 32 box has each pixel drawn 4 wide and 2 high.
    painter.drawPixmap(rect(), m_picture);
}

} // namespace windowkit

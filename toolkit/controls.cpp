// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "controls.h"

#include "commandbutton.h"
#include "line.h"
#include "window.h"

#include <QEvent>
#include <QPainter>

namespace tk {

// Turns tables of control definitions into child widgets. createControls walks a table, and
// createControl picks the widget for each entry, names it, applies its font if it has one and
// places it. Positions are given in twips and become pixels through the window, so the same table
// follows that window's conversion. Two widgets live here too: a panel that keeps to its parent's
// top edge and a box that stretches a picture. Widgets are created under the given parent, which
// deletes them by Qt's rules; the returned pointers carry no ownership.
QLabel *createLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    // Keeps a caption such as "<b>" as typed; Qt's default would guess whether it is rich text.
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
    // In a QDialog, push buttons are auto-default, and Enter would press the focused one.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void placeTwips(const Window &window, QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(window.pxRect(left, top, width, height));
}

void placeTwips(const Window &window, QWidget *control, const TwipsRect &rect)
{
    placeTwips(window, control, rect.left, rect.top, rect.width, rect.height);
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
        // Sizes the panel at once, since the parent may not be resized again. The parent must not
        // be null.
        follow();
    }

protected:
    // Installed after the window's own filter, so it runs first: the panel has its new width
    // before the window's resize handler looks at it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt updates the parent's geometry before it sends the resize event, so follow() already
        // reads the new width.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            follow();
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

QWidget *createControl(const Window &window, QWidget *parent, const ControlDefinition &definition)
{
    // A negative index marks a single control. Index 0 is already an array element: "Box" with 0
    // becomes "Box(0)".
    const QString name =
        definition.index < 0
            ? QString::fromLatin1(definition.name)
            : arrayElementName(QString::fromLatin1(definition.name), definition.index);
    const QString caption = QString::fromLatin1(definition.caption);
    QWidget *control = nullptr;
    switch (definition.kind) {
    case ControlKind::Label:
        control = createLabel(parent, name, caption);
        break;
    case ControlKind::CommandButton:
        control = createCommandButton(parent, name, caption);
        break;
    case ControlKind::Image:
        control = new ImageBox(parent);
        control->setObjectName(name);
        break;
    case ControlKind::Line: {
        auto *line = new Line(parent);
        line->setObjectName(name);
        const TwipsRect &r = definition.rect;
        placeLineTwips(window, line, r.left, r.top, r.width, r.height);
        // Returns early because a line has no font and placeTwips would override the geometry just
        // set.
        return line;
    }
    }
    if (definition.font)
        setControlFont(control, *definition.font);
    placeTwips(window, control, definition.rect);
    return control;
}

std::vector<QWidget *> createControls(const Window &window, QWidget *parent,
                                      const std::vector<ControlDefinition> &table)
{
    std::vector<QWidget *> controls;
    controls.reserve(table.size());
    // Keeps the table's order, so controls[i] belongs to table[i], and later entries stack above
    // earlier siblings.
    for (const ControlDefinition &definition : table)
        controls.push_back(createControl(window, parent, definition));
    return controls;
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
    // Fills the whole box without keeping proportions; unsmoothed, a picture drawn at twice its
    // size shows doubled pixels.
    painter.drawPixmap(rect(), m_picture);
}

} // namespace tk

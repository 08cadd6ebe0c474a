#pragma once

#include "fonts.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace tk {

class Window;

// A label as the toolkit draws one: text from the top-left corner, wrapped at word boundaries,
// cut off at the label's height, opaque in the window's colour, no border; never takes focus.
QLabel *createLabel(QWidget *parent, const QString &name, const QString &caption);

// A command button (a tk::CommandButton): neither the default nor the cancel button of its
// window.
QPushButton *createCommandButton(QWidget *parent, const QString &name, const QString &caption);

// Places a control at Left/Top/Width/Height in twips of its container.
void placeTwips(const Window &window, QWidget *control, int left, int top, int width, int height);

void setControlFont(QWidget *control, const FontSpec &font);

// A panel aligned to the top edge of its parent: it stays at the top-left corner and always
// spans the parent's full width, whatever size the parent takes.
QWidget *createTopAlignedPanel(QWidget *parent, const QString &name, int height);

// Name of one element of a control array, e.g. "Option1(7)".
QString arrayElementName(const QString &name, int index);

// An image control that stretches its picture to fill itself, pixel for pixel: no smoothing,
// so pixel art stays crisp at any size.
class ImageBox : public QWidget
{
public:
    explicit ImageBox(QWidget *parent = nullptr);
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace tk

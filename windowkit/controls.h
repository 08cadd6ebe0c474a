// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "fonts.h"
#include "twips.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace windowkit {

class Window;

// A label as the window runtime draws one: text from the top-left corner, wrapped at word
// boundaries, cut off at the label's height, opaque in the window's colour, no border; never takes
// focus.
QLabel *createLabel(QWidget *parent, const QString &name, const QString &caption);

// A command button (a windowkit::CommandButton): neither the default nor the cancel button of its
// window.
QPushButton *createCommandButton(QWidget *parent, const QString &name, const QString &caption);

// Places a control at Left/Top/Width/Height in twips of its container.
void placeTwips(const Window &window, QWidget *control, int left, int top, int width, int height);
// A rectangle in twips: Left and Top its position, Width and Height its size.
void placeTwips(const Window &window, QWidget *control, const QRect &twips);

void setControlFont(QWidget *control, const FontSpec &font);

// A panel aligned to the top edge of its parent: it stays at the top-left corner and always
// spans the parent's full width, whatever size the parent takes.
QWidget *createTopAlignedPanel(QWidget *parent, const QString &name, int height);

// Name of one element of a control array, e.g. "Option1(7)".
QString arrayElementName(const QString &name, int index);

// One control of a window's definition: name, place in twips (Left, Top, Width, Height), font
// (null: the window's), caption (null: none stored; Latin-1) and, for an element of a control
// array, its index. A line's rectangle holds its two end points instead: x1, y1, x2, y2.
struct ControlDefinition
{
    const char *name = "";
    QRect twips;
    const FontSpec *font = nullptr;
    const char *caption = nullptr;
    int index = -1;
};

class ImageBox;
class Line;

// The control of a definition, built into `parent` in front of the controls built before it.
QLabel *createLabel(const Window &window, QWidget *parent, const ControlDefinition &definition);
QPushButton *createCommandButton(const Window &window, QWidget *parent,
                                 const ControlDefinition &definition);
// A panel along the top edge of `parent` (createTopAlignedPanel), as high as the definition says;
// its Left, Top and Width are those of the edge.
QWidget *createTopAlignedPanel(const Window &window, QWidget *parent,
                               const ControlDefinition &definition);
// An image; its picture is the window's to set.
ImageBox *createImage(const Window &window, QWidget *parent, const ControlDefinition &definition);
Line *createLine(const Window &window, QWidget *parent, const ControlDefinition &definition);

// An image control that stretches its picture to fill itself, pixel for pixel: no smoothing,
// so pixel art stays crisp at any size.
class ImageBox : public QWidget
{
    Q_OBJECT

public:
    explicit ImageBox(QWidget *parent = nullptr);
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace windowkit

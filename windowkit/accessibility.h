// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>

class QLabel;
class QWidget;

namespace windowkit {

// Gives the window runtime's plain widgets the roles screen readers expect: a top-level window is a
// frame, not a filler, and an image control is a graphic. Every window is named by its caption
// or, while that is empty, by its accessible name; the frame's workspace is a plain client area
// that a screen reader passes over. Installed once, before the first window loads; calling it
// again does nothing.
void installAccessibility();

// Tells assistive technology what a control that shows a value is: the caption's text becomes
// the value's description and the caption its label, without changing what either shows.
void captionFor(QLabel *caption, QWidget *value);

// `label` names `buddy` and gives it its access key. Its accessible name loses the key's '&'
// then, and assistive technology that kept the name the label had is told of the new one.
void labelFor(QLabel *label, QWidget *buddy);

// Makes the labels' texts, in this order, the control's description, as they are when called.
void describeWith(QWidget *control, const QList<QLabel *> &labels);

} // namespace windowkit

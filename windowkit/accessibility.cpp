// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "controls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace windowkit {

namespace {
// A window is announced by its caption; while the caption is empty, by its accessible name, so
// that a window whose title bar shows nothing still has a name a listener understands.
QString windowName(const QWidget *window)
{
    const QString caption = window->windowTitle();
    return caption.isEmpty() ? window->accessibleName() : caption;
}

class TopLevelWindow final : public QAccessibleWidget
{
public:
    explicit TopLevelWindow(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? windowName(widget()) : QAccessibleWidget::text(t);
    }
};

// A child window of the workspace as Qt presents one, its client area its only child, but named
// as every window is (Qt's own reads the caption only), with the workspace that lists it as its
// parent (Qt's own gives the workspace's viewport, which lists nothing) and on screen while any
// of it is (Qt's own only while all of it is).
class ChildWindow final : public QAccessibleWidget
{
public:
    explicit ChildWindow(QMdiSubWindow *window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? windowName(widget()) : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        if (!subWindow()->isMaximized()) {
            s.movable = true;
            s.sizeable = true;
        }
        const QWidget *focus = QApplication::focusWidget();
        s.focused = focus == subWindow() || subWindow()->isAncestorOf(focus);
        s.invisible = !subWindow()->isVisible();
        // Off screen only when none of it is in the workspace: a window taller than the
        // workspace (a short screen) is still on screen, and tools that follow what is shown,
        // such as flat review and magnifiers, skip what is not.
        if (const QWidget *area = subWindow()->parentWidget())
            s.offscreen = !area->contentsRect().intersects(subWindow()->geometry());
        s.disabled = !subWindow()->isEnabled();
        return s;
    }

    QAccessibleInterface *parent() const override
    {
        if (QMdiArea *area = subWindow()->mdiArea())
            return QAccessible::queryAccessibleInterface(area);
        return QAccessibleWidget::parent();
    }

    int childCount() const override { return subWindow()->widget() ? 1 : 0; }

    QAccessibleInterface *child(int index) const override
    {
        QWidget *client = subWindow()->widget();
        return index == 0 && client ? QAccessible::queryAccessibleInterface(client) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() && child->object() == subWindow()->widget() ? 0 : -1;
    }

    QRect rect() const override
    {
        if (subWindow()->isHidden())
            return {};
        return {subWindow()->mapToGlobal(QPoint(0, 0)), subWindow()->size()};
    }

private:
    QMdiSubWindow *subWindow() const { return static_cast<QMdiSubWindow *>(widget()); }
};

// The frame window's workspace holds the child windows and has nothing to say of its own: a
// screen reader entering a child window reads the frame and the child, not the workspace.
class Workspace final : public QAccessibleWidget
{
public:
    explicit Workspace(QMdiArea *area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return int(area()->subWindowList().size()); }

    QAccessibleInterface *child(int index) const override
    {
        QMdiSubWindow *window = area()->subWindowList().value(index);
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        auto *window = child ? qobject_cast<QMdiSubWindow *>(child->object()) : nullptr;
        return window ? int(area()->subWindowList().indexOf(window)) : -1;
    }

private:
    QMdiArea *area() const { return static_cast<QMdiArea *>(widget()); }
};

QAccessibleInterface *toolkitInterface(const QString &className, QObject *object)
{
    // The class name first: the factory is asked about every object, the web engine's own items
    // too, whose types the sanitizer build cannot check a call on.
    const bool ours = className == QLatin1String("QMdiSubWindow") ||
                      className == QLatin1String("QMdiArea") ||
                      className == QLatin1String("QWidget");
    if (!ours || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("QMdiSubWindow"))
        return new ChildWindow(static_cast<QMdiSubWindow *>(widget));
    if (className == QLatin1String("QMdiArea"))
        return new Workspace(static_cast<QMdiArea *>(widget));
    // Otherwise only plain widgets: every Qt class with a role of its own keeps Qt's interface.
    if (className != QLatin1String("QWidget"))
        return nullptr;
    if (dynamic_cast<ImageBox *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (widget->isWindow())
        return new TopLevelWindow(widget);
    return nullptr;
}
} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(toolkitInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void labelFor(QLabel *label, QWidget *buddy)
{
    label->setBuddy(buddy);
    // Qt tells of a label's name as its text is set, not as its buddy is: Orca 48 would go on
    // saying the ampersand.
    QAccessibleEvent event(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void captionFor(QLabel *caption, QWidget *value)
{
    // A buddy makes the labelled-by relation; the caption has no access key, so no shortcut.
    labelFor(caption, value);
    value->setAccessibleDescription(caption->text());
}

void describeWith(QWidget *control, const QList<QLabel *> &labels)
{
    QStringList texts;
    for (const QLabel *label : labels)
        texts.append(label->text());
    control->setAccessibleDescription(texts.join(QLatin1Char(' ')));
}

} // namespace windowkit

#include "accessibility.h"

#include "controls.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace tk {

namespace {
QAccessibleInterface *toolkitInterface(const QString &className, QObject *object)
{
    // Only plain widgets: every Qt class with a role of its own keeps Qt's interface.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (dynamic_cast<ImageBox *>(widget))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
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

void captionFor(QLabel *caption, QWidget *value)
{
    // A buddy makes the labelled-by relation; the caption has no access key, so no shortcut.
    caption->setBuddy(value);
    value->setAccessibleDescription(caption->text());
}

} // namespace tk

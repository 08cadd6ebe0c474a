// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace windowkit {

namespace {
// Watches a widget for its first paint, then goes.
class FirstPaintWatch final : public QObject
{
public:
    FirstPaintWatch(QWidget *widget, QObject *context, std::function<void()> work)
        : QObject(widget), m_context(context), m_work(std::move(work))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Paint) {
            // After this paint has reached the screen.
            if (m_context)
                QTimer::singleShot(0, m_context, std::move(m_work));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};
} // namespace

void afterFirstPaint(QWidget *widget, QObject *context, std::function<void()> work)
{
    new FirstPaintWatch(widget, context, std::move(work));
}

} // namespace windowkit

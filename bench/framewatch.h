// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

// Application event filter that tells when a widget has been painted and its frame handed to
// the window system. Widgets paint inside the backing-store sync that an Expose of the window or
// an UpdateRequest of the top-level widget runs; the watch runs that sync itself and takes the
// time after it, so the time includes painting and flushing.
class FrameWatch final : public QObject
{
public:
    explicit FrameWatch(QObject *parent = nullptr) : QObject(parent) { m_clock.start(); }

    // Nanoseconds on the watch's own clock.
    qint64 now() const { return m_clock.nsecsElapsed(); }

    // Waits for the next frame that paints the widget `target()` returns (or one inside it).
    // The target is looked up at paint time: the window may not exist yet.
    void arm(std::function<QWidget *()> target)
    {
        m_target = std::move(target);
        m_condition = nullptr;
        m_painted = false;
        m_doneAt = -1;
    }
    // Waits for the first frame after which `condition` holds, whatever it paints.
    void armUntil(std::function<bool()> condition)
    {
        m_target = nullptr;
        m_condition = std::move(condition);
        m_painted = false;
        m_doneAt = -1;
    }

    bool done() const { return m_doneAt >= 0; }
    qint64 doneAt() const { return m_doneAt; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((!m_target && !m_condition) || done())
            return false;
        switch (event->type()) {
        case QEvent::Paint:
            if (m_target && watched->isWidgetType() && isTarget(static_cast<QWidget *>(watched)))
                m_painted = true;
            return false;
        case QEvent::Expose:
        case QEvent::UpdateRequest:
            if (m_inSync)
                return false;
            m_inSync = true;
            watched->event(event);
            m_inSync = false;
            if (m_painted || (m_condition && m_condition()))
                m_doneAt = now();
            return true;
        default:
            return false;
        }
    }

private:
    bool isTarget(const QWidget *painted) const
    {
        const QWidget *target = m_target();
        return target && (target == painted || target->isAncestorOf(painted));
    }

    QElapsedTimer m_clock;
    std::function<QWidget *()> m_target;
    std::function<bool()> m_condition;
    bool m_painted = false;
    bool m_inSync = false;
    qint64 m_doneAt = -1;
};

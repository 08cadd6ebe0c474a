// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every Qt warning (and worse) while it lives, except the platform plugin's notices
// that it lacks a window feature: those are Qt's own and say nothing about our code. Messages
// still go on to the previous handler, so they show in the test log.
class QtMessageRecorder
{
public:
    QtMessageRecorder()
    {
        instance() = this;
        m_previous = qInstallMessageHandler(&QtMessageRecorder::handle);
    }
    ~QtMessageRecorder()
    {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    QtMessageRecorder(const QtMessageRecorder &) = delete;
    QtMessageRecorder &operator=(const QtMessageRecorder &) = delete;

    QStringList take()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_messages, {});
    }

    // "This plugin does not support propagateSizeHints()" and its kind, from QPlatformWindow's
    // defaults (the offscreen platform has no window manager to talk to).
    static bool isPlatformNotice(const QString &message)
    {
        return message.startsWith(QLatin1String("This plugin does not support "));
    }

private:
    static QtMessageRecorder *&instance()
    {
        static QtMessageRecorder *recorder = nullptr;
        return recorder;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        QtMessageRecorder *self = instance();
        if (self && type != QtDebugMsg && type != QtInfoMsg && !isPlatformNotice(message)) {
            QMutexLocker lock(&self->m_mutex);
            self->m_messages << message;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    QMutex m_mutex;
    QStringList m_messages;
};

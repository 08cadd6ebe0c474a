// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Preloaded (LD_PRELOAD) into a process under measurement: when the first window titled
// "Rosequill" has been exposed and painted, it reports "frame <monotonic ns> <VmHWM KiB>" and
// ends the process at once. Nothing of the measured program is changed or rebuilt.
#include "report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace {

class FirstFrame final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        if (!window->isExposed() || window->title() != m_title)
            return false;
        // A widget window paints and flushes its backing store while it handles the expose:
        // let it, so the report comes after the first frame.
        watched->event(event);
        bench::report("frame %lld %ld\n", bench::monotonicNs(), bench::statusKiB("VmHWM"));
        // What comes after the first frame is not measured: skip the teardown.
        _exit(0);
    }

private:
    const QString m_title =
        qEnvironmentVariable("ROSEQUILL_BENCH_TITLE", QStringLiteral("Rosequill"));
};

void install()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstFrame(app));
}

[[maybe_unused]] const bool registered = (qAddPreRoutine(install), true);

} // namespace

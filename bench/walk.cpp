// The walk, in one fresh process: from each button click until the next window's first frame.
// Writes "step <nanoseconds> <button>" lines to ROSEQUILL_BENCH_REPORT_FD (or stdout).
#include "framewatch.h"
#include "report.h"

#include "app/identity.h"
#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "support/fixture.h"
#include "toolkit/fonts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>

#include <cstdio>

namespace {

// Runs the event loop until the watch has seen its frame; false on timeout.
bool waitForFrame(const FrameWatch &watch)
{
    const QDeadlineTimer deadline(10000);
    while (!watch.done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return watch.done();
}

std::function<QWidget *()> containerOf(Slots &windows, const char *name)
{
    return [&windows, name]() -> QWidget * {
        tk::Window *window = windows.peek(QString::fromLatin1(name));
        return window ? window->container() : nullptr;
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    rq::applyIdentity();
    tk::registerFontSubstitutes();

    ProgramFixture program;
    Slots &windows = *program.windows;
    FrameWatch watch;
    app.installEventFilter(&watch);

    watch.arm(containerOf(windows, "Form1"));
    program.start();
    if (!waitForFrame(watch)) {
        std::fprintf(stderr, "walk: the intro window never showed\n");
        return 1;
    }

    struct Step
    {
        const char *button;
        std::function<QPushButton *()> press;
        const char *next;
    };
    const Step steps[] = {
        {"Take the Test", [&] { return windows.form1().Command1(); }, "MDIForm1"},
        {"Next", [&] { return windows.form2().Command1(); }, "Form3"},
        {"Finish - Tabulate Score", [&] { return windows.form3().Command1(); }, "Form4"},
    };
    for (const Step &step : steps) {
        QPushButton *button = step.press();
        watch.arm(containerOf(windows, step.next));
        const qint64 clicked = watch.now();
        ProgramFixture::click(button);
        if (!waitForFrame(watch)) {
            std::fprintf(stderr, "walk: no frame of %s after \"%s\"\n", step.next, step.button);
            return 1;
        }
        bench::report("step %lld %s\n", static_cast<long long>(watch.doneAt() - clicked),
                      step.button);
    }
    if (!program.reports.isEmpty()) {
        std::fprintf(stderr, "walk: run-time error: %s\n",
                     qPrintable(program.reports.first().message()));
        return 1;
    }
    return 0;
}

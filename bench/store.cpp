// The store page, in one fresh process of the program's own windows: walks to the result window,
// then reports "load <ns>" from the click on "Emergency Valentine Help" until the browser
// control's DownloadComplete for the address on the command line, and "memory <VmHWM KiB>" a
// moment later, with the page shown.
#include "framewatch.h"
#include "report.h"

#include "app/identity.h"
#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/form4.h"
#include "forms/frmbrowser.h"
#include "support/fixture.h"
#include "toolkit/fonts.h"
#include "toolkit/webbrowser.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

bool waitFor(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_store ADDRESS PROGRAM_DIRECTORY\n");
        return 2;
    }
    // The engine plugin lives next to the program, not next to this harness.
    tk::setWebBrowserFactory(tk::pluginWebBrowserFactory(
        tk::webBrowserPluginDirectories(QString::fromLocal8Bit(argv[2]))));

    ProgramFixture program;
    Slots &windows = *program.windows;
    windows.browser().setStoreAddress(QString::fromLocal8Bit(argv[1]));
    FrameWatch watch;
    app.installEventFilter(&watch);

    qint64 clicked = -1;
    qint64 downloaded = -1;
    windows.loadObserver = [&](tk::Window &window) {
        // Right before the load handler navigates.
        if (window.name() == QLatin1String("frmBrowser"))
            QObject::connect(windows.browser().brwWebBrowser(), &tk::WebBrowser::DownloadComplete,
                             &app, [&] {
                                 if (downloaded < 0)
                                     downloaded = watch.now();
                             });
    };

    watch.arm(containerOf(windows, "Form1"));
    program.start();
    const std::pair<std::function<QPushButton *()>, const char *> steps[] = {
        {[&] { return windows.form1().Command1(); }, "MDIForm1"},
        {[&] { return windows.form2().Command1(); }, "Form3"},
        {[&] { return windows.form3().Command1(); }, "Form4"},
    };
    if (!waitFor([&] { return watch.done(); }, 10000))
        return 1;
    for (const auto &[press, next] : steps) {
        QPushButton *button = press();
        watch.arm(containerOf(windows, next));
        ProgramFixture::click(button);
        if (!waitFor([&] { return watch.done(); }, 10000)) {
            std::fprintf(stderr, "store: no frame of %s\n", next);
            return 1;
        }
    }

    QPushButton *help = windows.form4().Command1();
    clicked = watch.now();
    ProgramFixture::click(help);
    if (!waitFor([&] { return downloaded >= 0; }, 60000)) {
        std::fprintf(stderr, "store: no DownloadComplete\n");
        return 1;
    }
    bench::report("load %lld 1\n", static_cast<long long>(downloaded - clicked));
    bool shown = false;
    QTimer::singleShot(bench::kShownMs, &app, [&] { shown = true; });
    waitFor([&] { return shown; }, bench::kShownMs + 10000);
    bench::report("memory %ld\n", bench::statusKiB("VmHWM"));
    if (!program.reports.isEmpty()) {
        std::fprintf(stderr, "store: run-time error: %s\n",
                     qPrintable(program.reports.first().message()));
        return 1;
    }
    return 0;
}

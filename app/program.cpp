#include "program.h"

#include "app/identity.h"
#include "app/slots.h"
#include "forms/form1.h"
#include "toolkit/fonts.h"
#include "toolkit/runtimeerror.h"

#include <QApplication>

namespace rq {

int runProgram(int &argc, char **argv, const std::function<void(Slots &)> &started)
{
    // The web engine, loaded later as a plugin, needs this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    applyIdentity();
    tk::registerFontSubstitutes();

    // Declared after the application, so every window, web views included, is gone before it:
    // the engine's pages must not outlive their profile.
    Slots windows;
    tk::runHandler([&windows] { windows.form1().show(); });
    if (tk::runtimeErrors::hasEnded())
        return tk::kRuntimeErrorExitStatus;
    if (started)
        started(windows);
    return app.exec();
}

} // namespace rq

#include "app/identity.h"
#include "app/slots.h"
#include "forms/form1.h"
#include "toolkit/fonts.h"
#include "toolkit/runtimeerror.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web engine, loaded later as a plugin, needs this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    rq::applyIdentity();
    tk::registerFontSubstitutes();

    Slots windows;
    tk::runHandler([&windows] { windows.form1().show(); });
    if (tk::runtimeErrors::hasEnded())
        return tk::kRuntimeErrorExitStatus;
    return app.exec();
}

#include "app/identity.h"
#include "app/program.h"
#include "app/slots.h"
#include "toolkit/fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web engine, loaded later as a plugin, needs this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    rq::applyIdentity();
    tk::registerFontSubstitutes();

    Slots windows;
    return rq::runProgram(windows);
}

#include "app/identity.h"
#include "app/program.h"
#include "app/slots.h"
#include "toolkit/fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    tk::FontConfigurationPreload fontConfiguration;
    // No Qt::AA_ShareOpenGLContexts here: on X11 it makes the application create an OpenGL
    // context at once, which costs the first window some 50 ms and 60 MiB. The browser control
    // sets up context sharing when it loads its engine.
    QApplication app(argc, argv);
    fontConfiguration.applicationCreated();
    rq::applyIdentity();
    tk::registerFontSubstitutes();

    Slots windows;
    const int status = rq::runProgram(windows);
    fontConfiguration.wait();
    return status;
}

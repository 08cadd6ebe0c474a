#include "program.h"

#include "app/slots.h"
#include "forms/form1.h"
#include "toolkit/runtimeerror.h"

#include <QApplication>

namespace rq {

int runProgram(Slots &windows)
{
    tk::runHandler([&windows] { windows.form1().show(); });
    // A failure before the event loop runs cannot ask the loop to end: end here.
    if (tk::runtimeErrors::hasEnded())
        return tk::kRuntimeErrorExitStatus;
    return QApplication::exec();
}

} // namespace rq

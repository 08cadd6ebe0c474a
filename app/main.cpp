#include "app/program.h"

int main(int argc, char *argv[])
{
    return rq::runProgram(argc, argv);
}

// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "app/start.h"

int main(int argc, char *argv[])
{
    return app::runProgram(argc, argv);
}

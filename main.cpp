/*
 * Starts the program and returns RunProgram's result as exit code.
 */
#include "shell/ProgramEntry.h"

int main(int argc, char* argv[])
{
    return shell::RunProgram(argc, argv);
}

// Program entry: single-instance guard, application title, main window.
#include "app/Application.h"

int main(int argc, char** argv)
{
    return RunKestrion(argc, argv);
}

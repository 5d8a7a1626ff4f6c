// Start-up of the program: command line, single instance, main window or batch modes.
#pragma once

int RunKestrion(int argc, char** argv);
